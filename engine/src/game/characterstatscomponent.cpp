/*
 * Holds a character's health and bonus numbers. Each update regenerates health, handles death, and
 * rescales the health bar. Death means health at or below 0. It drops a pick-up that carries this
 * character's bonus and marks the object for deletion.
 */
#include "characterstatscomponent.h"

#include "gameobject.h"
#include "gameobjectfactory.h"
#include "spriterendercomponent.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>

CharacterStatsComponent::CharacterStatsComponent(std::shared_ptr<GameObject> owner, int team,
                                                 SpriteRenderComponent* health_bar)
    : IComponent(owner), m_team(team), m_max_health(1.f), m_health(1.f), m_health_bar(health_bar),
      m_stats(true)
{
}

CharacterStatsComponent::~CharacterStatsComponent() = default;

bool CharacterStatsComponent::init()
{
    // The bonus record's team is set here rather than in the constructor. Until init() runs, it
    // reads 0.
    m_stats.team = static_cast<float>(m_team);
    return true;
}

void CharacterStatsComponent::update(float dt)
{
    if (m_max_health > m_health)
        m_health = std::min(m_health + dt / 20.f, m_max_health);

    if (m_health <= 0.f)
    {
        const std::shared_ptr<GameObject> owner = getGameObject();
        // The dropped item carries this character's bonus record, so whoever collects it can take
        // over the dead character's bonus.
        GameObjectFactory::getInstance()->createItem(
            owner->getPosition(), "../assets/strongsmall.png", sf::IntRect(0, 0, 64, 64), m_stats);
        owner->markForDelete();
    }

    // The bar's width follows the health fraction, 100 px when full; 0.5 of 1 gives 50 px.
    if (m_health_bar)
        m_health_bar->setLocalTransform(
            sf::Transform().scale(m_health / m_max_health * 100.f, 10.f));
}

void CharacterStatsComponent::takeDamage(float amount)
{
    m_health -= amount;
}

int CharacterStatsComponent::getTeam()
{
    return m_team;
}

float CharacterStatsComponent::getHealth()
{
    return m_health;
}

CharacterStats CharacterStatsComponent::getStats()
{
    return m_stats;
}

void CharacterStatsComponent::setStats(CharacterStats stats)
{
    m_stats = stats;
}
