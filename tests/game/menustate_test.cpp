#include "diagnosticcapture.h"
#include "game.h"
#include "gamestate.h"
#include "gamestatemanager.h"
#include "inputmanager.h"
#include "menustate.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace
{

// Counts how often the arena would have been entered.
class ArenaStub : public GameState
{
public:
    using GameState::GameState;
    void init() override { ++entries; }
    void update(float) override {}
    void draw() override {}
    int entries = 0;
};

class MenuStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.getWindow().create(sf::VideoMode(1920, 1080), "menu test");
        input->bind("Select", sf::Keyboard::Space, 0);
        setSpace(false);
        input->update();
        input->update();
        manager.registerState("MainState", arena);
    }

    void TearDown() override
    {
        setSpace(false);
        input->update();
        input->update();
        input->unbind("Select", 0);
    }

    void enterMenu()
    {
        menu = std::make_shared<MenuState>(&manager, &game);
        manager.registerState("MenuState", menu);
        manager.changeState("MenuState");
        frame(0.f);
    }

    void setSpace(bool down)
    {
        sf::Event event;
        event.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        event.key = {};
        event.key.code = sf::Keyboard::Space;
        input->process(event);
    }

    // One frame of the game loop: roll the input over, update, draw.
    void frame(float dt)
    {
        input->update();
        manager.update(dt);
        manager.draw();
    }

    Game game;
    GameStateManager manager;
    InputManager* input = InputManager::getInstance();
    std::shared_ptr<ArenaStub> arena = std::make_shared<ArenaStub>(&manager, &game);
    std::shared_ptr<MenuState> menu;
};

TEST_F(MenuStateTest, SpaceCountsOnlyAsANewPressAfterTheFirstSecond)
{
    enterMenu();
    frame(0.5f);
    setSpace(true); // pressed during the first second: ignored
    frame(0.25f);
    frame(0.25f); // timer exactly 1.0, Space still held: the test is strict
    frame(0.25f); // past the second, but Space was pressed long ago
    frame(0.f);
    EXPECT_EQ(arena->entries, 0);

    setSpace(false);
    frame(0.1f);
    setSpace(true);
    frame(0.1f); // the request is made here...
    EXPECT_EQ(arena->entries, 0);
    frame(0.1f); // ...and applied at the next update
    EXPECT_EQ(arena->entries, 1);
}

TEST_F(MenuStateTest, APressAtExactlyOneSecondIsNotTested)
{
    enterMenu();
    frame(0.5f);
    setSpace(true);
    frame(0.5f); // timer == 1.0
    frame(0.5f);
    frame(0.f);
    EXPECT_EQ(arena->entries, 0);
}

TEST_F(MenuStateTest, MissingFontIsReportedAndSpaceStillLeadsOn)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir("/"), 0); // "../assets/arial.ttf" does not resolve from here
    DiagnosticCapture capture;
    enterMenu();
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_NE(capture.errors().find("Could not load font\n"), std::string::npos)
        << capture.errors();

    frame(1.5f);
    setSpace(true);
    frame(0.f);
    frame(0.f);
    EXPECT_EQ(arena->entries, 1);
}

TEST_F(MenuStateTest, TextIsDrawnWhiteAroundTheCentre)
{
    enterMenu();
    sf::RenderWindow& window = game.getWindow();
    window.clear(sf::Color::Black);
    manager.draw();
    sf::Texture capture;
    ASSERT_TRUE(capture.create(1920, 1080));
    capture.update(window);
    const sf::Image image = capture.copyToImage();

    sf::IntRect lit(1920, 1080, 0, 0); // bounding box of the white pixels
    for (unsigned y = 0; y < 1080; ++y)
        for (unsigned x = 0; x < 1920; ++x)
            if (image.getPixel(x, y).r > 128)
            {
                lit.left = std::min<int>(lit.left, x);
                lit.top = std::min<int>(lit.top, y);
                lit.width = std::max<int>(lit.width, x);
                lit.height = std::max<int>(lit.height, y);
            }
    ASSERT_LT(lit.left, lit.width) << "nothing was drawn";
    const float centre_x = (lit.left + lit.width) / 2.f;
    const float centre_y = (lit.top + lit.height) / 2.f;
    EXPECT_NEAR(centre_x, 960.f, 8.f);
    EXPECT_NEAR(centre_y, 540.f, 16.f);
}

} // namespace
