#pragma once

#include "gameobjectmanager.h"
#include "gamestate.h"
#include "spritemanager.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

// Placeholder screen between matches: one full-screen picture over one line of text.
// After its first second "Select" (or joystick 0 button 7 or 0) returns to the arena.
// Everything is built on each entry and released on each departure.
class PictureScreenState : public GameState
{
public:
    // trace, when not empty, is written as a line to standard output on each entry.
    PictureScreenState(GameStateManager* manager, Game* game, std::string picture_path,
                       std::string line, std::string trace);
    ~PictureScreenState() override;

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
    bool m_entered = false;           // Between init and exit: the managers are registered
    const std::string m_picture_path; // The full-screen picture
    const std::string m_line;         // The line of text under the picture
    const std::string m_trace;        // Written to standard output on each entry, if any
};
