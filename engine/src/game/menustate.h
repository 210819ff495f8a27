#pragma once

#include "gamestate.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/View.hpp>

// The start screen: "Press space to continue" until the player does so, after the
// first second.
class MenuState : public GameState
{
public:
    MenuState(GameStateManager* manager, Game* game);

    void init() override;
    void update(float dt) override;
    void draw() override;

private:
    sf::Text m_text;
    sf::Font m_font;
    sf::View m_view;            // The window's view at the first successful init, set every frame
    float m_timer = 0.f;        // Seconds since the last init
    bool m_initialized = false; // Text and view are set up (the font loaded)
};
