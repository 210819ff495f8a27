/*
 * Counts the pick-up's age in update; that age decides both its readiness and its removal after 8
 * s.
 */
#include "itemcomponent.h"

#include "gameobject.h"

Itemcomponent::Itemcomponent(std::shared_ptr<GameObject> owner, CharacterStats stats)
    : IComponent(owner), m_stats(stats), m_timer(0.f)
{
}

Itemcomponent::~Itemcomponent() = default;

bool Itemcomponent::init()
{
    return true;
}

void Itemcomponent::update(float dt)
{
    m_timer += dt;
    if (m_timer > 8.f)
        getGameObject()->markForDelete();
}

bool Itemcomponent::isReady()
{
    // Strictly over 0.2 s; the -10000 a taken item gets keeps this false.
    return m_timer > 0.2f;
}

CharacterStats Itemcomponent::getStats()
{
    return m_stats;
}

void Itemcomponent::setTimer(float seconds)
{
    m_timer = seconds;
}
