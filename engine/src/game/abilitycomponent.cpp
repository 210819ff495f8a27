#include "abilitycomponent.h"

#include "charactercommandcomponent.h"
#include "characterstatscomponent.h"
#include "debugdraw.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "spriterendercomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>

AbilityComponent::AbilityComponent(std::shared_ptr<GameObject> owner, std::string, int team,
                                   SpriteRenderComponent* cooldown_bar)
    : IComponent(owner), m_stats(false), m_cooldown_bar(cooldown_bar), m_team(team),
      m_cooldown_timer(0.f), m_fire_requested(false)
{
}

AbilityComponent::~AbilityComponent() = default;

bool AbilityComponent::init()
{
    recalculateStats();
    return true;
}

void AbilityComponent::update(float dt)
{
    // The bar shows the timer as it stood before this update's count-down. A cooldown
    // of 0 has no fraction to show: the bar stays full. A recalculation in the middle of
    // a cooldown (a pick-up) may leave the timer above the new cooldown: the bar stays
    // empty then instead of growing past the character.
    const float cooldown = m_stats.cooldown;
    const float fraction =
        cooldown > 0.f ? std::clamp(1.f - m_cooldown_timer / cooldown, 0.f, 1.f) : 1.f;
    if (m_cooldown_bar)
        m_cooldown_bar->setLocalTransform(sf::Transform().scale(fraction * 100.f, 10.f));

    if (m_cooldown_timer > 0.f)
    {
        m_cooldown_timer -= dt;
        if (m_cooldown_timer < 0.f)
            m_cooldown_timer = 0.f;
    }

    if (m_cooldown_timer <= 0.f && m_fire_requested)
    {
        fire();
        m_cooldown_timer = m_stats.cooldown;
    }

    // Not queued: a request made while the cooldown runs is lost.
    m_fire_requested = false;
}

void AbilityComponent::use(sf::Vector2f direction)
{
    m_fire_requested = true;
    m_stats.velocity = VectorAlgebra2D::normalize(direction) * m_stats.projectile_speed;
}

CharacterStats AbilityComponent::getStats()
{
    recalculateStats();
    return m_stats;
}

void AbilityComponent::recalculateStats()
{
    const sf::Vector2f velocity = m_stats.velocity;

    // A missing stats component counts as no bonus.
    CharacterStats bonus(true);
    const std::shared_ptr<GameObject> owner = getGameObject();
    if (owner)
    {
        const std::shared_ptr<CharacterStatsComponent> stats =
            owner->getComponent<CharacterStatsComponent>();
        if (stats)
            bonus = stats->getStats();
    }

    m_stats = CharacterStats(false) + bonus;
    m_stats.team = static_cast<float>(m_team);
    m_stats.velocity = velocity;
}

void AbilityComponent::fire()
{
    recalculateStats();

    const std::shared_ptr<GameObject> go = getGameObject();
    DebugDraw::getInstance()->drawCircle(go->getPosition(), 50.f, sf::Color::Yellow,
                                         sf::Color::Yellow);

    GameObjectFactory::getInstance()->createAbility(go->getPosition(), m_stats);

    const std::shared_ptr<CharacterCommandComponent> commandComp =
        go->getComponent<CharacterCommandComponent>();
    if (commandComp)
        commandComp->setPostFireTimer(m_stats.fuse);
}
