#pragma once

#include "gamestatemanager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

class DebugDraw;
class InputManager;

struct WindowSettings
{
    sf::Vector2<unsigned int> size{1920, 1080};
    std::string title = "Brimhold";
};

// The application shell: one full-screen window, the screens, and the frame loop
// (poll events, update, draw) with a variable time step. It lives in the gameplay
// library because it creates the game's own screens.
class Game
{
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool init();
    void run();
    void update();
    void draw();
    void shutdown();

    sf::RenderWindow& getWindow();

private:
    WindowSettings m_settings;
    sf::RenderWindow m_window; // Closed until init() creates it
    GameStateManager m_game_state_manager;
    InputManager* m_input_manager = nullptr; // Program-wide; not owned
    DebugDraw* m_debug_draw = nullptr;       // Program-wide overlay; not owned
};
