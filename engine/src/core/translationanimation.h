#pragma once

#include "transformanimation.h"

#include <SFML/System/Vector2.hpp>

// Moves a transform at a constant velocity, in the transform's own frame.
class TranslationAnimation : public TransformAnimation
{
public:
    TranslationAnimation(const sf::Vector2f& direction, float speed);

    void update(float dt, sf::Transform& target) override;

private:
    sf::Vector2f m_direction;
    float m_speed; // Pixels per second along m_direction
};
