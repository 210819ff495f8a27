#pragma once

#include "characterstats.h"
#include "icomponent.h"

#include <memory>

class GameObject;
class SpriteRenderComponent;

// A character's team, health and health bar, and its bonus stats. Health regenerates
// by 1/20 per second up to the maximum; when it is used up the character drops a
// pick-up carrying its bonus and is marked for deletion.
class CharacterStatsComponent : public IComponent
{
public:
    // health_bar: the bar sprite of the same character, rescaled every update.
    CharacterStatsComponent(std::shared_ptr<GameObject> owner, int team,
                            SpriteRenderComponent* health_bar);
    ~CharacterStatsComponent() override;

    bool init() override;
    void update(float dt) override;

    // No clamp and no team test: the caller chooses its targets.
    void takeDamage(float amount);
    int getTeam();
    // The current health; below 0 once used up.
    float getHealth();
    // A copy of the bonus stats.
    CharacterStats getStats();
    // Replaces the whole bonus.
    void setStats(CharacterStats stats);

private:
    int m_team;                          // 0 the player, 1 the enemies
    float m_max_health;                  // Regeneration stops here
    float m_health;                      // May fall below 0
    SpriteRenderComponent* m_health_bar; // Not owned; a sprite of the same object
    CharacterStats m_stats;              // The bonus numbers; all zero at first
};
