#pragma once

#include "inputmanager.h"

#include <SFML/Window/Event.hpp>

// Hands the program-wide input manager the window event of a key going down or up, as
// the frame loop would.
inline void sendKeyEvent(sf::Keyboard::Key key, bool down)
{
    sf::Event event;
    event.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = {};
    event.key.code = key;
    InputManager::getInstance()->process(event);
}
