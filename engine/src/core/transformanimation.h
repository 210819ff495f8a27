#pragma once

#include <SFML/Graphics/Transform.hpp>

// An animation of a transform.
class TransformAnimation
{
public:
    virtual ~TransformAnimation() = default;

    // Advances the animation by `dt` seconds and applies that step to `target`.
    virtual void update(float dt, sf::Transform& target) = 0;
};
