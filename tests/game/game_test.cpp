#include "debugdraw.h"
#include "game.h"
#include "inputmanager.h"

#include <gtest/gtest.h>

namespace
{

const char* const player_actions[] = {"Exit",        "Help",  "Select",    "up",
                                      "left",        "down",  "right",     "dodge",
                                      "castprimary", "Title", "debugdraw", "MLeft"};

// The shell's start-up works on the program-wide input manager and overlay; each test
// puts back what it changed there.
class GameShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A key no action uses, so that an action start-up leaves alone shows, even one
        // whose key is A (code 0, what an unbound action reads).
        for (const char* action : player_actions)
            input->bind(action, sf::Keyboard::F15, 0);
        m_overlay_was_enabled = overlay->isEnabled();
    }

    void TearDown() override
    {
        input->update(); // Nothing counts as pressed or released any more
        for (const char* action : player_actions)
            input->unbind(action, 0);
        input->setWindow(nullptr);
        overlay->setEnabled(m_overlay_was_enabled);
        game.getWindow().close();
    }

    void sendO(sf::Event::EventType type)
    {
        sf::Event event;
        event.type = type;
        event.key = {};
        event.key.code = sf::Keyboard::O;
        input->process(event);
    }

    InputManager* input = InputManager::getInstance();
    DebugDraw* overlay = DebugDraw::getInstance();
    Game game;
    bool m_overlay_was_enabled = true;
};

TEST_F(GameShellTest, StartUpBindsTheElevenActionsOfPlayerZero)
{
    ASSERT_TRUE(game.init());
    const struct
    {
        const char* action;
        sf::Keyboard::Key key;
    } bindings[] = {
        {"Exit", sf::Keyboard::Escape},   {"Help", sf::Keyboard::F11},
        {"Select", sf::Keyboard::Space},  {"up", sf::Keyboard::W},
        {"left", sf::Keyboard::A},        {"down", sf::Keyboard::S},
        {"right", sf::Keyboard::D},       {"dodge", sf::Keyboard::LShift},
        {"castprimary", sf::Keyboard::E}, {"Title", sf::Keyboard::L},
        {"debugdraw", sf::Keyboard::O},
    };
    for (const auto& binding : bindings)
        EXPECT_EQ(input->getKeyForAction(binding.action, 0), binding.key) << binding.action;
}

// The shell's three overlay hooks: fetched at start-up, toggled by its update in the
// frame in which O goes up, emptied by its draw every frame.
TEST_F(GameShellTest, TheFrameLoopTogglesOnReleaseOfOAndDrawsTheOverlay)
{
    overlay->setEnabled(true);
    ASSERT_TRUE(game.init());

    sendO(sf::Event::KeyPressed);
    game.update();
    EXPECT_TRUE(overlay->isEnabled());
    sendO(sf::Event::KeyReleased);
    game.update();
    EXPECT_FALSE(overlay->isEnabled());

    overlay->DrawTransform(b2Transform(b2Vec2(1, 1), b2Rot(0)));
    ASSERT_FALSE(overlay->getDrawables().empty());
    game.draw();
    EXPECT_TRUE(overlay->getDrawables().empty());

    sendO(sf::Event::KeyPressed);
    game.update();
    sendO(sf::Event::KeyReleased);
    game.update();
    EXPECT_TRUE(overlay->isEnabled());
}

} // namespace
