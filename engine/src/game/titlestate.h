#pragma once

#include "gameobjectmanager.h"
#include "gamestate.h"
#include "spritemanager.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

// Placeholder screen between matches: one full-screen picture over one line of text.
// After its first second "Select" (or joystick 0 button 7 or 0) returns to the arena.
// Everything is built on each entry and released on each departure.
class TitleState : public GameState
{
public:
    TitleState(GameStateManager* manager, Game* game);
    ~TitleState() override;

    void init() override;
    void exit() override;
    void update(float dt) override;
    void draw() override;

    GameObjectManager& getGameObjectManager() { return m_game_object_manager; }

private:
    sf::Text m_text;
    sf::Font m_font;
    float m_timer = 0.f;        // Seconds since the last init
    bool m_initialized = false; // The text is set up; cleared on each departure
    SpriteManager m_sprite_manager;
    GameObjectManager m_game_object_manager;
    bool m_entered = false; // Between init and exit: the managers are registered
};
