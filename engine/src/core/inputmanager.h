#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <string>
#include <unordered_map>

// Program-wide keyboard state and named actions. Key events are recorded as they
// arrive; update() rolls them over once per frame, so every query during a frame
// sees the same answer. A key pressed and released between two updates (a quick tap
// in a slow frame) counts as down for one frame, so no press is lost.
class InputManager
{
public:
    static constexpr int key_count = sf::Keyboard::KeyCount;
    static constexpr int player_count = 4;

    static InputManager* getInstance();

    void setWindow(sf::RenderWindow* window);
    void process(const sf::Event& event);
    void update();

    void bind(const std::string& action, int key, int player_idx);
    void unbind(const std::string& action, int player_idx);
    // The bound key code, or 0 (the A key) when the action is not bound.
    int getKeyForAction(const std::string& action, int player_idx);

    bool isKeyDown(int keyCode);
    bool isKeyPressed(int keyCode);
    bool isKeyReleased(int key_code);
    bool isKeyUp(int keyCode);

    bool isKeyDown(const std::string& action, int player_idx);
    bool isKeyPressed(const std::string& action, int player_idx);
    bool isKeyReleased(const std::string& action, int player_idx);
    bool isKeyUp(const std::string& action, int player_idx);

    sf::Vector2f getMousePosition();

private:
    InputManager() = default;

    bool m_last_keys[key_count] = {};    // Key states of the previous frame
    bool m_current_keys[key_count] = {}; // Key states of this frame
    bool m_event_keys[key_count] = {};   // As the events left them: down from press to release
    bool m_tapped_keys[key_count] = {};  // Pressed since the last update, even if released again
    sf::RenderWindow* m_render_window = nullptr; // For the mouse position only; not owned
    std::unordered_map<std::string, int> m_key_bindings[player_count]; // Action -> key, per player
};
