#include "diagnosticcapture.h"
#include "menustate.h"
#include "screenfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace
{

class MenuStateTest : public ScreenFixture
{
protected:
    void enterMenu()
    {
        menu = std::make_shared<MenuState>(&manager, &game);
        manager.registerState("MenuState", menu);
        enter("MenuState");
    }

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

// Whatever moved the view in between, each update puts the screen's own view back,
// before and after the first second.
TEST_F(MenuStateTest, TheViewIsSetEveryFrame)
{
    enterMenu();
    sf::RenderWindow& window = game.getWindow();
    for (int i = 1; i <= 4; ++i)
    {
        SCOPED_TRACE("after " + std::to_string(i * 0.5f) + " s");
        window.setView(sf::View(sf::FloatRect(0.f, 0.f, 100.f, 100.f)));
        frame(0.5f);
        EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(960.f, 540.f));
        EXPECT_EQ(window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));
    }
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
    const sf::Image image = drawScreen();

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
