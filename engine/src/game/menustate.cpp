/*
 * Start screen state. Each entry restarts a one-second delay. The first entry whose font loads
 * sets up the centred text and keeps the window's view. After the delay, Select or joystick 0
 * button 7 or 0 switches to MainState.
 */
#include "menustate.h"

#include "game.h"
#include "inputmanager.h"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Joystick.hpp>

MenuState::MenuState(GameStateManager* manager, Game* game) : GameState(manager, game)
{
}

void MenuState::init()
{
    m_timer = 0.f;
    if (m_initialized)
        return;

    if (!m_font.loadFromFile("../assets/arial.ttf"))
    {
        sf::err() << "Could not load font\n";
        // The flag stays false, so the next entry tries the load again; until then the text stays
        // empty.
        return;
    }

    sf::RenderWindow& window = m_game->getWindow();
    m_text.setPosition(window.getView().getCenter());
    m_text.setString(sf::String("Press space to continue"));
    m_text.setFillColor(sf::Color::White);
    m_text.setFont(m_font);
    const sf::FloatRect bounds = m_text.getLocalBounds();
    m_text.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
    m_view = window.getView();
    m_initialized = true;
}

void MenuState::update(float dt)
{
    m_timer += dt;
    m_game->getWindow().setView(m_view);

    if (m_timer <= 1.f)
        return;
    if (InputManager::getInstance()->isKeyPressed("Select", 0) ||
        sf::Joystick::isButtonPressed(0, 7) || sf::Joystick::isButtonPressed(0, 0))
        m_game_state_manager->changeState("MainState");
}

void MenuState::draw()
{
    m_game->getWindow().draw(m_text);
}
