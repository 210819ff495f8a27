#pragma once

#include "characterstats.h"
#include "icomponent.h"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

class GameObject;
class SpriteRenderComponent;

// A character's area ability. The controller asks for a cast with use(); the next
// update casts if the cooldown has run out (a request made while it runs is dropped)
// by having the factory build an ability object at the character. The numbers are the
// defaults plus the owner's bonus, recomputed at init(), at getStats() and at each
// cast, so a pick-up takes effect at the next cast.
class AbilityComponent : public IComponent
{
public:
    // The owner must carry a CharacterStatsComponent. picture_path is not used: the
    // component draws nothing itself. cooldown_bar: a sprite of the same object.
    AbilityComponent(std::shared_ptr<GameObject> owner, std::string picture_path, int team,
                     SpriteRenderComponent* cooldown_bar);
    ~AbilityComponent() override;

    bool init() override;
    void update(float dt) override;

    // Asks for a cast toward direction (non-zero). The aim is scaled with the
    // projectile speed of the last recalculation.
    void use(sf::Vector2f direction);
    // Recalculates, then returns a copy.
    CharacterStats getStats();
    void recalculateStats();
    // The cast; run by update() only.
    void fire();

private:
    CharacterStats m_stats;                // Defaults plus bonus, own team, last aim
    SpriteRenderComponent* m_cooldown_bar; // Not owned; a sprite of the same object
    int m_team;                            // 0 the player, 1 the enemies
    float m_cooldown_timer;                // Seconds until the next cast may start; 0 = ready
    bool m_fire_requested;                 // use() was called since the last update
};
