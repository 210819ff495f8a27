/*
 * Moves a transform by direction times speed times elapsed seconds.
 */
#include "translationanimation.h"

TranslationAnimation::TranslationAnimation(const sf::Vector2f& direction, float speed)
    : m_direction(direction), m_speed(speed)
{
}

void TranslationAnimation::update(float dt, sf::Transform& target)
{
    // Direction (1, 0), speed 120 and dt 0.5 give a shift of (60, 0).
    const sf::Vector2f v = (m_direction * m_speed) * dt;
    target.translate(v);
}
