#pragma once

#include "characterstats.h"
#include "icomponent.h"

#include <list>
#include <memory>

class GameObject;
class SpriteRenderComponent;

// One cast of an area ability lying on the ground. While the fuse burns it collects
// the characters of other teams that touch its collider; when the fuse runs out it
// bursts once (damage to every collected character, the after-effect picture, three
// projectiles in a narrow fan), and one second later it marks itself for deletion.
class AbilityInstanceComponent : public IComponent
{
public:
    // warmup and after_effect: sprites of the same object, not owned.
    AbilityInstanceComponent(std::shared_ptr<GameObject> owner, CharacterStats stats,
                             SpriteRenderComponent* warmup, SpriteRenderComponent* after_effect);
    ~AbilityInstanceComponent() override;

    // Registers the target handlers on the object's collider, which must exist.
    bool init() override;
    void update(float dt) override;

    // The burst; run by update() only.
    void explode();

private:
    CharacterStats m_stats;                         // The caster's numbers at the cast
    float m_timer;                                  // Fuse: through 0 (burst) to -1 (removal)
    SpriteRenderComponent* m_warmup;                // Shown while the fuse burns
    SpriteRenderComponent* m_after_effect;          // Shown from the burst on
    std::list<std::weak_ptr<GameObject>> m_targets; // Other-team characters in the box
};
