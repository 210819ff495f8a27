#include "debugdraw.h"
#include "game.h"
#include "inputmanager.h"

#include <gtest/gtest.h>

namespace
{

void sendO(sf::Event::EventType type)
{
    sf::Event event;
    event.type = type;
    event.key = {};
    event.key.code = sf::Keyboard::O;
    InputManager::getInstance()->process(event);
}

} // namespace

// The shell's three overlay hooks: fetched at start-up, toggled by its update in the
// frame in which O goes up, emptied by its draw every frame.
TEST(GameOverlay, TheFrameLoopTogglesOnReleaseOfOAndDrawsTheOverlay)
{
    DebugDraw* overlay = DebugDraw::getInstance();
    overlay->setEnabled(true);
    Game game;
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

    // Leave the program-wide input as the other tests expect it: nothing bound.
    InputManager* input = InputManager::getInstance();
    input->update();
    for (const char* action : {"Exit", "Help", "Select", "up", "left", "down", "right", "dodge",
                               "castprimary", "Title", "debugdraw", "MLeft"})
        input->unbind(action, 0);
    game.getWindow().close();
}
