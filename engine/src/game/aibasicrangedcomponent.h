#pragma once

#include "charactercommandcomponent.h"

#include <memory>

class GameObject;
class RigidBodyComponent;

// Controller of the ranged enemies: keeps a preferred distance from the nearest
// character of another team, moves to random spots around it, sometimes dodges or
// walks straight at it, notices when it is stuck, and casts on a 2 to 4 second timer.
// The owner must carry an AbilityComponent. All randomness comes from random01().
class AIBasicRangedComponent : public CharacterCommandComponent
{
public:
    AIBasicRangedComponent(std::shared_ptr<GameObject> object, RigidBodyComponent& body, int team);

    bool init() override;
    void update(float dt) override;

    // The preferred distance becomes the ability's reach.
    void refreshPreferredDistance();
    // Chooses a new destination around the nearest enemy, or a random spot nearby.
    void reposition();
    // Restarts the attack timer and casts at the nearest enemy with an aiming error.
    void attack();

private:
    float projectileSpeed();

    float m_wander_range = 800.f;       // Side of the square wandered in without an enemy, px
    float m_preferred_distance = 400.f; // Distance kept from the enemy, px
    float m_decision_timer = 0.f;       // Wait after an attack decision before repositioning, s
    float m_stuck_timer = 0.f;          // Time spent moving slower than 20 px/s, s
    float m_attack_timer = 0.f;         // Time until the next timed attack, s
};
