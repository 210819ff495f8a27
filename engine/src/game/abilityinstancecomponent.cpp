/*
 * Runs one placed cast of the area ability. Its collider's enter and exit callbacks keep a list of
 * other-team objects that touch it. Each update lowers the fuse timer and draws a debug circle
 * whose fill shows how far the fuse has burned. On the update where the timer crosses zero,
 * explode() swaps the warmup sprite for the after-effect, damages each listed object that still
 * exists, and asks the factory for three projectiles. The timer keeps falling after the burst
 * until the object removes itself.
 */
#include "abilityinstancecomponent.h"

#include "characterstatscomponent.h"
#include "collidercomponent.h"
#include "debugdraw.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "spriterendercomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <algorithm>

// The timer starts at the fuse. With a fuse of 0, update never sees the fuse burning, so no burst
// happens and only the removal at -1 runs.
AbilityInstanceComponent::AbilityInstanceComponent(std::shared_ptr<GameObject> owner,
                                                   CharacterStats stats,
                                                   SpriteRenderComponent* warmup,
                                                   SpriteRenderComponent* after_effect)
    : IComponent(owner), m_stats(stats), m_timer(stats.fuse), m_warmup(warmup),
      m_after_effect(after_effect)
{
}

AbilityInstanceComponent::~AbilityInstanceComponent() = default;

bool AbilityInstanceComponent::init()
{
    const std::shared_ptr<ColliderComponent> colliderComp =
        getGameObject()->getComponent<ColliderComponent>();
    // Without a collider nothing is ever collected; the fuse and burst still run.
    if (!colliderComp)
        return true;

    // Both handlers run inside the physics step: they only keep the list.
    colliderComp->addCollisionEnterListener(
        [this](ColliderComponent&, ColliderComponent& other)
        {
            // The other collider's object may already be gone; such a contact is ignored.
            const std::shared_ptr<GameObject> other_object = other.getGameObject();
            if (!other_object)
                return;
            const std::shared_ptr<CharacterStatsComponent> stats =
                other_object->getComponent<CharacterStatsComponent>();
            // Objects without a CharacterStatsComponent, such as walls or projectiles, are never
            // collected. The int team is compared with the float team copied from the caster's
            // stats.
            if (stats && static_cast<float>(stats->getTeam()) != m_stats.team)
                m_targets.push_back(other_object);
        });
    colliderComp->addCollisionExitListener(
        [this](ColliderComponent&, ColliderComponent& other)
        {
            const std::shared_ptr<GameObject> other_object = other.getGameObject();
            // Removes every entry that locks to the leaving object. If that object is already
            // gone, the comparison is against null, so expired entries are dropped as well.
            auto remIterator = std::remove_if(m_targets.begin(), m_targets.end(),
                                              [&other_object](const std::weak_ptr<GameObject>& t)
                                              { return t.lock() == other_object; });
            m_targets.erase(remIterator, m_targets.end());
        });
    return true;
}

void AbilityInstanceComponent::update(float dt)
{
    const std::shared_ptr<GameObject> go = getGameObject();
    // The physics step sets the rotation from the body each frame: this does not add up.
    go->setRotation(go->getRotation() + 0.3f);

    // Sampled before the decrement, so the burst fires on exactly one update: the one that takes
    // the timer from above 0 to 0 or below. For example, timer 0.05 and dt 0.1 gives fusing true,
    // timer -0.05, and a burst.
    const bool fusing = m_timer > 0.f;
    sf::Color fill(255, 0, 0, 100);
    if (fusing)
    {
        // The alpha rises from 0 at the cast toward 255 at the burst. With a fuse of 0.7 and the
        // timer at 0.35, it is (1 - 0.5) * 255 = 127.
        const int alpha = static_cast<int>((1.f - m_timer / m_stats.fuse) * 255.f);
        fill = sf::Color(0, 180, 180, static_cast<sf::Uint8>(alpha));
    }

    m_timer -= dt;

    if (m_timer <= 0.f && fusing)
    {
        fill = sf::Color::Red;
        explode();
    }

    // Removal comes when the timer has fallen one more second past the burst.
    if (m_timer <= -1.f)
        go->markForDelete();

    DebugDraw::getInstance()->drawCircle(go->getPosition(), 100.f, sf::Color::Red, fill);
}

void AbilityInstanceComponent::explode()
{
    if (m_warmup)
        m_warmup->setVisible(false);
    if (m_after_effect)
        m_after_effect->setVisible(true);

    // Weak pointers, so characters deleted since they entered are skipped.
    for (const std::weak_ptr<GameObject>& target : m_targets)
    {
        const std::shared_ptr<GameObject> actor = target.lock();
        if (!actor)
            continue;
        const std::shared_ptr<CharacterStatsComponent> stats =
            actor->getComponent<CharacterStatsComponent>();
        if (stats)
            stats->takeDamage(m_stats.damage);
    }
    // Emptied after the burst. Later contacts can still add entries, but fusing is never true
    // again, so they are never damaged.
    m_targets.clear();

    // The projectiles start at this instance's position, not at the caster.
    const sf::Vector2f playerpos = getGameObject()->getPosition();
    for (int i = -1; i <= 1; ++i)
    {
        // i = -1, 0 and 1 turn the stored aim by -spread/40, 0 and +spread/40 degrees. With the
        // default spread of 90, that is ±2.25 degrees.
        const sf::Vector2f dir = VectorAlgebra2D::rotated(
            m_stats.velocity, static_cast<float>(i) * m_stats.spread / 40.f);
        GameObjectFactory::getInstance()->createProjectile(
            playerpos, "../assets/projectile.png", sf::IntRect(0, 0, 120, 64), "BasicMove", dir);
    }
}
