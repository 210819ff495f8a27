/*
 * Drives a ranged enemy with one random01 draw per decision. A decision is made only when the
 * character has arrived or has been stuck longer than 0.2 s. A draw above 0.5 attacks and starts a
 * short wait. A draw from 0.2 to 0.5 picks a new spot near the nearest enemy. A draw from 0.1 to
 * 0.2 does the same and asks for a dodge. Anything lower walks straight at the enemy. Separately,
 * a timer fires the ability every 2 to 4 s. Movement itself is left to the base update, called
 * last.
 */
#include "aibasicrangedcomponent.h"

#include "abilitycomponent.h"
#include "gameobject.h"
#include "vectoralgebra2d.h"

namespace
{
constexpr float stuck_speed = 20.f; // px/s; slower than this on the way counts as stuck
constexpr float stuck_time = 0.2f;  // s of being stuck before a new decision
} // namespace

AIBasicRangedComponent::AIBasicRangedComponent(std::shared_ptr<GameObject> object,
                                               RigidBodyComponent& body, int team)
    : CharacterCommandComponent(std::move(object), body, team)
{
}

bool AIBasicRangedComponent::init()
{
    // Uses 0.85 of the ability's reach at first. With the default speed of 500, that gives 425 px,
    // and a wander range of 850 px. The first reposition or attack replaces the distance with the
    // full reach of 500.
    m_preferred_distance = 0.85f * projectileSpeed();
    m_wander_range = 2.f * m_preferred_distance;
    return true;
}

void AIBasicRangedComponent::update(float dt)
{
    if (hasArrived() || m_stuck_timer > stuck_time)
    {
        // A decision timer of 0 means free to decide. After an attack decision, the timer holds 0
        // to 0.7 s and counts down below. Once it goes negative, the character repositions and the
        // timer returns to 0.
        if (m_decision_timer == 0.f)
        {
            const float r = random01();
            if (r > 0.5f)
            {
                m_decision_timer = random01() * 0.7f;
                attack();
            }
            else if (r > 0.2f)
            {
                reposition();
                m_stuck_timer = 0.f;
            }
            else if (r > 0.1f)
            {
                reposition();
                requestDodge();
                m_stuck_timer = 0.f;
            }
            else if (std::shared_ptr<CharacterCommandComponent> enemy = getNearestEnemy())
            {
                setDestination(enemy->getPosition());
            }
        }
        else if (m_decision_timer < 0.f)
        {
            m_decision_timer = 0.f;
            reposition();
        }
        else
        {
            m_decision_timer -= dt;
        }
    }
    else if (getSpeed() < stuck_speed)
    {
        m_stuck_timer += dt;
    }

    // Independent of the decision logic. The timer starts at 0, so the first update already
    // attacks.
    m_attack_timer -= dt;
    if (m_attack_timer <= 0.f)
        attack();

    CharacterCommandComponent::update(dt);
}

void AIBasicRangedComponent::refreshPreferredDistance()
{
    m_preferred_distance = projectileSpeed();
}

void AIBasicRangedComponent::reposition()
{
    refreshPreferredDistance();
    std::shared_ptr<CharacterCommandComponent> enemy = getNearestEnemy();
    const sf::Vector2f pos = getPosition();

    if (!enemy)
    {
        const float dy = random01() * m_wander_range - m_wander_range / 2.f;
        const float dx = random01() * m_wander_range - m_wander_range / 2.f;
        setDestination(pos + sf::Vector2f(dx, dy));
        return;
    }

    const sf::Vector2f enemyPos = enemy->getPosition();
    const sf::Vector2f meToEnemy = enemyPos - pos;
    // An enemy exactly on top gives no direction, so the destination is left as it was. The
    // negated test also rejects NaN.
    if (!(VectorAlgebra2D::squaredLength(meToEnemy) > 0.f))
        return;

    // From the enemy toward this character, at the preferred distance.
    const sf::Vector2f optDistVect = VectorAlgebra2D::normalize(-meToEnemy) * m_preferred_distance;
    // The distance is scaled by 0.75 to 1.25; a draw of 0.9 gives (0.4 * 0.5) + 1 = 1.2, or 600 px
    // at a reach of 500. With four chances in five, the point is then swung to a random angle
    // around the enemy. A sideways offset of up to ±0.4 of the distance is added.
    sf::Vector2f randDistVect = optDistVect * ((random01() - 0.5f) * 0.5f + 1.f);
    if (random01() > 0.2f)
        VectorAlgebra2D::rotate(randDistVect, random01() * 360.f);
    const sf::Vector2f wanderOff =
        VectorAlgebra2D::rotated(optDistVect, 90.f) * 0.8f * (random01() - 0.5f);
    setDestination(enemyPos + randDistVect + wanderOff);
}

void AIBasicRangedComponent::attack()
{
    // Every attack, timed or decided, restarts the timer at 2 to 4 s.
    m_attack_timer = 4.f - 2.f * random01();
    refreshPreferredDistance();

    std::shared_ptr<CharacterCommandComponent> enemy = getNearestEnemy();
    if (!enemy)
        return;
    const sf::Vector2f meToEnemy = enemy->getPosition() - getPosition();
    if (!(VectorAlgebra2D::squaredLength(meToEnemy) > 0.f))
        return;

    // use() renormalises and rescales the vector, so only its direction counts. The sideways error
    // of up to ±0.6 turns the aim by at most about 31 degrees.
    sf::Vector2f targetingDir = VectorAlgebra2D::normalize(meToEnemy) * m_preferred_distance;
    // Aiming error sideways: at most 0.6 times the aim length either way.
    const sf::Vector2f fail =
        VectorAlgebra2D::rotated(targetingDir, 90.f) * 1.2f * (random01() - 0.5f);
    targetingDir += fail;

    std::shared_ptr<GameObject> owner = getGameObject();
    std::shared_ptr<AbilityComponent> ability =
        owner ? owner->getComponent<AbilityComponent>() : nullptr;
    if (ability)
        ability->use(targetingDir);
}

float AIBasicRangedComponent::projectileSpeed()
{
    std::shared_ptr<GameObject> owner = getGameObject();
    // getStats() recalculates the ability's stats as a side effect.
    std::shared_ptr<AbilityComponent> ability =
        owner ? owner->getComponent<AbilityComponent>() : nullptr;
    // Without an ability the defaults apply: the reach of an unmodified ability.
    return ability ? ability->getStats().projectile_speed : CharacterStats(false).projectile_speed;
}
