/*
 * Keeps one program-wide keyboard record and maps named actions to keys for up to four players.
 * process() writes each key event into the event and tap arrays. update(), called once per frame
 * after the events, folds those into this frame's states and keeps the previous frame's. Every
 * query compares the two; action queries first look up the player's bound key.
 */
#include "inputmanager.h"

#include "diagnostics.h"

#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <iterator>

namespace
{

const char* const source = "engine/src/inputmanager";

// True for indices 0 to player_count - 1; otherwise it reports the failure and returns false if
// diag::fail returns.
bool validPlayer(int player_idx, int line)
{
    if (player_idx >= 0 && player_idx < InputManager::player_count)
        return true;
    diag::fail(source, line, "player out of bounds", "player_idx < player_count");
    return false;
}

// The same check for key codes 0 to key_count - 1, with the caller's expression text in the
// report.
bool validKey(int key_code, int line, const char* expression)
{
    if (key_code >= 0 && key_code < InputManager::key_count)
        return true;
    diag::fail(source, line, "KeyCode out of bounds", expression);
    return false;
}

const char* const key_expression = "keyCode >= 0 && keyCode < sf::Keyboard::KeyCount";

} // namespace

InputManager* InputManager::getInstance()
{
    // Built on the first call and shared by every later one.
    static InputManager instance;
    return &instance;
}

void InputManager::setWindow(sf::RenderWindow* window)
{
    m_render_window = window;
}

void InputManager::process(const sf::Event& event)
{
    // Only key events matter; a code outside the arrays, such as an unknown key, is dropped.
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased)
        return;
    const int code = event.key.code;
    if (code < 0 || code >= key_count)
        return;
    const bool pressed = event.type == sf::Event::KeyPressed;
    m_event_keys[code] = pressed;
    if (pressed)
        m_tapped_keys[code] = true;
}

void InputManager::update()
{
    // The previous states must be saved before the current ones are overwritten, or pressed and
    // released could never differ.
    std::copy(std::begin(m_current_keys), std::end(m_current_keys), std::begin(m_last_keys));
    // Example: a key pressed and released between two updates leaves its event flag false but its
    // tap flag true, so it is down this frame; the next update clears the tap, so the key then
    // reads released.
    for (int code = 0; code < key_count; ++code)
        m_current_keys[code] = m_event_keys[code] || m_tapped_keys[code];
    std::fill(std::begin(m_tapped_keys), std::end(m_tapped_keys), false);
}

void InputManager::bind(const std::string& action, int key, int player_idx)
{
    if (validPlayer(player_idx, 36))
        m_key_bindings[player_idx][action] = key;
}

void InputManager::unbind(const std::string& action, int player_idx)
{
    if (validPlayer(player_idx, 43))
        m_key_bindings[player_idx].erase(action);
}

int InputManager::getKeyForAction(const std::string& action, int player_idx)
{
    // An invalid player answers like an unbound action.
    if (!validPlayer(player_idx, 50))
        return 0;
    const auto& bindings = m_key_bindings[player_idx];
    auto it = bindings.find(action);
    return it == bindings.end() ? 0 : it->second;
}

// After a failed check (no assertions compiled in) a bad code answers as a key that
// is up and was up.
bool InputManager::isKeyDown(int keyCode)
{
    return validKey(keyCode, 34, key_expression) && m_current_keys[keyCode];
}

bool InputManager::isKeyUp(int keyCode)
{
    return !validKey(keyCode, 41, key_expression) || !m_current_keys[keyCode];
}

bool InputManager::isKeyPressed(int keyCode)
{
    return validKey(keyCode, 48, key_expression) && m_current_keys[keyCode] &&
           !m_last_keys[keyCode];
}

bool InputManager::isKeyReleased(int key_code)
{
    return validKey(key_code, 55, "key_code >= 0 && key_code < sf::Keyboard::KeyCount") &&
           !m_current_keys[key_code] && m_last_keys[key_code];
}

bool InputManager::isKeyDown(const std::string& action, int player_idx)
{
    return isKeyDown(getKeyForAction(action, player_idx));
}

bool InputManager::isKeyPressed(const std::string& action, int player_idx)
{
    return isKeyPressed(getKeyForAction(action, player_idx));
}

bool InputManager::isKeyReleased(const std::string& action, int player_idx)
{
    return isKeyReleased(getKeyForAction(action, player_idx));
}

bool InputManager::isKeyUp(const std::string& action, int player_idx)
{
    return isKeyUp(getKeyForAction(action, player_idx));
}

sf::Vector2f InputManager::getMousePosition()
{
    if (!m_render_window)
    {
        diag::fail(source, 87, "RenderWindow not set for getMousePosition.",
                   "m_render_window != nullptr");
        return {};
    }
    const sf::Vector2i position = sf::Mouse::getPosition(*m_render_window);
    return {static_cast<float>(position.x), static_cast<float>(position.y)};
}
