/*
 * Sets up the key bindings, registers four named states, and opens a fullscreen window. It then
 * runs the frame loop until the window closes. Each frame drains all pending window events into
 * the input manager, updates input, the active state and the debug overlay with the elapsed time,
 * and then clears, draws and presents.
 */
#include "game.h"

#include "debugdraw.h"
#include "helpstate.h"
#include "inputmanager.h"
#include "mainstate.h"
#include "menustate.h"
#include "titlestate.h"

#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <memory>

bool Game::init()
{
    m_input_manager = InputManager::getInstance();

    // Actions are bound by name. A state reacts to a key only through the name registered here.
    m_input_manager->bind("Exit", sf::Keyboard::Escape, 0);
    m_input_manager->bind("Help", sf::Keyboard::F11, 0);
    m_input_manager->bind("Select", sf::Keyboard::Space, 0);
    m_input_manager->bind("up", sf::Keyboard::W, 0);
    m_input_manager->bind("left", sf::Keyboard::A, 0);
    m_input_manager->bind("down", sf::Keyboard::S, 0);
    m_input_manager->bind("right", sf::Keyboard::D, 0);
    m_input_manager->bind("dodge", sf::Keyboard::LShift, 0);
    m_input_manager->bind("castprimary", sf::Keyboard::E, 0);
    m_input_manager->bind("Title", sf::Keyboard::L, 0);
    m_input_manager->bind("debugdraw", sf::Keyboard::O, 0);

    // Loads the overlay's font before any state can queue into it.
    m_debug_draw = DebugDraw::getInstance();

    // Each state receives the state manager and this Game, and can switch states and reach the
    // window through them.
    m_game_state_manager.registerState("MenuState",
                                       std::make_shared<MenuState>(&m_game_state_manager, this));
    m_game_state_manager.registerState("MainState",
                                       std::make_shared<MainState>(&m_game_state_manager, this));
    m_game_state_manager.registerState("HelpState",
                                       std::make_shared<HelpState>(&m_game_state_manager, this));
    m_game_state_manager.registerState("TitleState",
                                       std::make_shared<TitleState>(&m_game_state_manager, this));

    // Fullscreen at the configured size, with 32 bits per pixel.
    m_window.create(sf::VideoMode(m_settings.size.x, m_settings.size.y, 32),
                    sf::String(m_settings.title), sf::Style::Fullscreen);

    // The input manager gets the window before the first state is entered.
    m_input_manager->setWindow(&m_window);
    // The game starts in the menu.
    m_game_state_manager.changeState("MenuState");
    return true;
}

void Game::run()
{
    // init() as written always succeeds.
    if (!init())
        return;

    while (m_window.isOpen())
    {
        sf::Event event;
        // Every pending event is drained before the frame's update, so input from the whole frame
        // is seen at once.
        while (m_window.pollEvent(event))
        {
            if (event.type == sf::Event::Closed)
            {
                m_window.close();
                break; // A closed window has no further events to give
            }
            m_input_manager->process(event);
        }
        update();
        draw();
    }
    shutdown();
}

void Game::update()
{
    // A function-level static clock starts on the first call, so the first frame's dt is close to
    // zero. Later frames measure from the previous restart.
    static sf::Clock clock;
    const sf::Time delta_time = clock.restart();
    const float dt = delta_time.asSeconds();

    m_input_manager->update();
    m_game_state_manager.update(dt);
    // Last, so a toggle applies to this frame's draw.
    m_debug_draw->update(dt);
}

void Game::draw()
{
    // Clears to opaque black before the state draws.
    m_window.clear(sf::Color(0, 0, 0, 255));
    m_game_state_manager.draw();
    // Over everything the state drew, with the view the state left on the window.
    m_debug_draw->draw(m_window);
    m_window.display();
}

void Game::shutdown()
{
}

sf::RenderWindow& Game::getWindow()
{
    return m_window;
}
