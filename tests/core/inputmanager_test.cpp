/*
 * Tests the program-wide InputManager singleton. Key events given to process() change what
 * isKeyDown, isKeyPressed, isKeyReleased and isKeyUp report only after update(), and named actions
 * are resolved through per-player key bindings. Because the singleton keeps its state between
 * tests, the fixture releases every key and runs two updates before and after each test, and it
 * unbinds the actions the tests use. DiagnosticCapture checks the reports for out-of-range
 * players, out-of-range key codes and a missing window.
 */
#include "diagnosticcapture.h"
#include "inputmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The code is an int so tests can build events with out-of-range keys such as -1 or key_count.
sf::Event keyEvent(sf::Event::EventType type, int code)
{
    sf::Event event;
    event.type = type;
    // Clears the modifier flags and the rest of the key data before only the code is set.
    event.key = {};
    event.key.code = static_cast<sf::Keyboard::Key>(code);
    return event;
}

// The input manager is program-wide: every test starts and ends with all keys up
// for two frames and with no bindings but those it makes itself.
class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { releaseEverything(); }
    void TearDown() override
    {
        releaseEverything();
        for (const char* action : {"fire", "jump", "run"})
            for (int player = 0; player < InputManager::player_count; ++player)
                input->unbind(action, player);
    }

    void releaseEverything()
    {
        for (int code = 0; code < InputManager::key_count; ++code)
            release(code);
        // Two updates are needed: the first turns a released key into "released", and the second
        // turns it into plain "up", as the "release" then "up again" steps show.
        input->update();
        input->update();
    }

    void press(int code) { input->process(keyEvent(sf::Event::KeyPressed, code)); }
    void release(int code) { input->process(keyEvent(sf::Event::KeyReleased, code)); }

    // "down pressed released up" as 0/1 flags, e.g. "1100".
    std::string state(int code)
    {
        std::string s;
        s += input->isKeyDown(code) ? '1' : '0';
        s += input->isKeyPressed(code) ? '1' : '0';
        s += input->isKeyReleased(code) ? '1' : '0';
        s += input->isKeyUp(code) ? '1' : '0';
        return s;
    }

    InputManager* input = InputManager::getInstance();
};

// Each step processes its events and then runs one update, so every expected string is the state
// seen after that frame's update.
TEST_F(InputManagerTest, KeyStatesAcrossFrames)
{
    const int w = sf::Keyboard::W;
    struct Step
    {
        const char* what;
        std::vector<sf::Event::EventType> events; // processed before the frame's update
        const char* expected;                     // down pressed released up
    };
    const std::vector<Step> steps = {
        {"idle", {}, "0001"},
        {"press", {sf::Event::KeyPressed}, "1100"},
        {"held", {}, "1000"},
        {"key repeat changes nothing", {sf::Event::KeyPressed, sf::Event::KeyPressed}, "1000"},
        {"release", {sf::Event::KeyReleased}, "0011"},
        {"up again", {}, "0001"},
        // A quick tap within one slow frame is still a press, then a release.
        {"press and release in one frame", {sf::Event::KeyPressed, sf::Event::KeyReleased}, "1100"},
        {"the frame after the tap", {}, "0011"},
        {"up after the tap", {}, "0001"},
        {"pressed again", {sf::Event::KeyPressed}, "1100"},
        // The window system's key repeat may end a held key and press it again at once.
        {"release and press in one frame", {sf::Event::KeyReleased, sf::Event::KeyPressed}, "1000"},
        {"released at last", {sf::Event::KeyReleased}, "0011"},
    };
    // The steps share the W key's state in order; each depends on the one before it.
    for (const Step& step : steps)
    {
        for (sf::Event::EventType type : step.events)
            input->process(keyEvent(type, w));
        input->update();
        EXPECT_EQ(state(w), step.expected) << step.what;
    }
}

// Codes -1 and key_count are outside the valid range and must be ignored, as must the mouse event;
// afterwards every valid key still reads as idle.
TEST_F(InputManagerTest, OnlyKeyEventsWithValidCodesChangeState)
{
    press(-1);
    press(InputManager::key_count);
    sf::Event other;
    other.type = sf::Event::MouseButtonPressed;
    other.mouseButton = {sf::Mouse::Left, 1, 1};
    input->process(other);
    input->update();
    for (int code = 0; code < InputManager::key_count; ++code)
        ASSERT_EQ(state(code), "0001") << "key " << code;
}

// Bindings are per player, and one key may serve several actions. getKeyForAction returns 0 for an
// unbound action, which is sf::Keyboard::A, so unbound actions answer for A.
TEST_F(InputManagerTest, ActionsFollowTheirBindings)
{
    input->bind("jump", sf::Keyboard::Space, 0);
    input->bind("fire", sf::Keyboard::Space, 0);
    input->bind("run", sf::Keyboard::R, 1);
    EXPECT_EQ(input->getKeyForAction("jump", 0), sf::Keyboard::Space);
    EXPECT_EQ(input->getKeyForAction("run", 0), 0) << "bindings are per player";
    EXPECT_EQ(input->getKeyForAction("nothing", 0), 0) << "an unbound action reads the A key";

    press(sf::Keyboard::Space);
    press(sf::Keyboard::A);
    input->update();
    EXPECT_TRUE(input->isKeyPressed("jump", 0));
    EXPECT_TRUE(input->isKeyPressed("fire", 0)) << "one key may serve two actions";
    EXPECT_TRUE(input->isKeyDown("nothing", 0)) << "an unbound action answers for A";
    EXPECT_FALSE(input->isKeyDown("run", 1));

    // The new key J is not held, so jump stops reading as down at once, without an update.
    input->bind("jump", sf::Keyboard::J, 0); // rebinding replaces the key
    EXPECT_FALSE(input->isKeyDown("jump", 0));
    release(sf::Keyboard::Space);
    input->update();
    // After Space is released, fire (still on Space) reports released, while jump, now on J,
    // reports up.
    EXPECT_TRUE(input->isKeyReleased("fire", 0));
    EXPECT_TRUE(input->isKeyUp("jump", 0));

    input->unbind("run", 1);
    EXPECT_EQ(input->getKeyForAction("run", 1), 0);
}

// Each bad index makes bind, unbind and getKeyForAction log one error and fail one assertion each,
// with no change to any valid player's bindings.
TEST_F(InputManagerTest, BadPlayerIndexIsReportedAndTouchesNothing)
{
    for (int player : {4, -1, 100})
    {
        DiagnosticCapture capture;
        input->bind("fire", sf::Keyboard::F, player);
        input->unbind("fire", player);
        EXPECT_EQ(input->getKeyForAction("fire", player), 0);
        EXPECT_EQ(capture.errors(), "engine/src/inputmanager Line: 36 player out of bounds\n"
                                    "engine/src/inputmanager Line: 43 player out of bounds\n"
                                    "engine/src/inputmanager Line: 50 player out of bounds\n")
            << "player " << player;
        EXPECT_EQ(capture.assertions(), std::vector<std::string>(3, "player_idx < player_count"));
    }
    for (int player = 0; player < InputManager::player_count; ++player)
        EXPECT_EQ(input->getKeyForAction("fire", player), 0);
}

// state() queries down, pressed, released and up in that order, which sets the order of the logged
// errors. The pressed check asserts on the differently named key_code parameter, and every check
// answers as an up key.
TEST_F(InputManagerTest, BadKeyCodeIsReportedAndReadsAsUp)
{
    const std::string down = "engine/src/inputmanager Line: 34 KeyCode out of bounds\n";
    const std::string up = "engine/src/inputmanager Line: 41 KeyCode out of bounds\n";
    const std::string pressed = "engine/src/inputmanager Line: 48 KeyCode out of bounds\n";
    const std::string released = "engine/src/inputmanager Line: 55 KeyCode out of bounds\n";
    const std::string key = "keyCode >= 0 && keyCode < sf::Keyboard::KeyCount";
    const std::string key_code = "key_code >= 0 && key_code < sf::Keyboard::KeyCount";
    for (int code : {-1, InputManager::key_count})
    {
        DiagnosticCapture capture;
        EXPECT_EQ(state(code), "0001") << "code " << code;
        EXPECT_EQ(capture.errors(), down + pressed + released + up);
        EXPECT_EQ(capture.assertions(), (std::vector<std::string>{key, key, key_code, key}));
    }
}

// Without a window, the mouse position is reported as an error and comes back as the zero vector.
TEST_F(InputManagerTest, MousePositionWithoutWindowIsReported)
{
    DiagnosticCapture capture;
    input->setWindow(nullptr);
    EXPECT_EQ(input->getMousePosition(), sf::Vector2f());
    EXPECT_EQ(capture.errors(),
              "engine/src/inputmanager Line: 87 RenderWindow not set for getMousePosition.\n");
    EXPECT_EQ(capture.assertions(), (std::vector<std::string>{"m_render_window != nullptr"}));
}

} // namespace
