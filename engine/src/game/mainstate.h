#pragma once

#include "gameobjectmanager.h"
#include "gamestate.h"
#include "physicsmanager.h"
#include "spritemanager.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <list>
#include <memory>
#include <vector>

class GameObject;

// The arena: each entry starts a match from "arena.tmx" with the player, a camera that
// follows it and waves of enemies; each departure ends the match and releases it all.
class MainState : public GameState
{
public:
    MainState(GameStateManager* manager, Game* game);
    ~MainState() override;

    void init() override;
    void exit() override;
    void update(float dt) override;
    void draw() override;

    // Back to the start of a match: timer, enemy list, score and wave.
    void reset();
    // Shows the game-over picture and the score where the player was.
    void playerDied();

    // Where a wave enemy appears for the random fraction r (thresholds strictly above).
    static sf::Vector2f spawnPoint(float r);

    int getScore() const { return m_score; }
    int getWave() const { return m_wave; }
    const sf::Text& getText() const { return m_text; }
    std::shared_ptr<GameObject> getPlayer() const { return m_player.lock(); }
    GameObjectManager& getGameObjectManager() { return m_game_object_manager; }

private:
    void enemyManagement();
    void spawnWave();

    SpriteManager m_sprite_manager;
    GameObjectManager m_game_object_manager;
    PhysicsManager m_physics_manager;
    std::shared_ptr<std::list<std::weak_ptr<GameObject>>> m_enemies; // Wave enemies, in order made
    int m_score = 0;        // Wave enemies gone in this match
    int m_wave = 1;         // Raised before each wave is sent
    int m_wave_divisor = 5; // A wave brings m_wave / m_wave_divisor + 1 enemies
    std::weak_ptr<GameObject> m_player;
    std::vector<std::shared_ptr<GameObject>> m_update_walk; // This frame's objects; empty between
    sf::Text m_text;                                        // Empty until the player dies
    sf::Font m_font;
    float m_timer = 0.f;                       // Seconds since the last init
    unsigned long m_player_death_listener = 0; // 0: none registered
    bool m_entered = false;                    // Between init and exit
    bool m_arena_loaded = false;               // The map was read: the match can run
};
