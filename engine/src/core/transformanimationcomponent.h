#pragma once

#include "ianimationcomponent.h"
#include "transformanimation.h"

#include <SFML/Graphics/Transform.hpp>

#include <memory>

// Applies a TransformAnimation to a transform owned elsewhere, once per update.
class TransformAnimationComponent : public IAnimationComponent
{
public:
    // `target` must outlive the component.
    TransformAnimationComponent(std::shared_ptr<GameObject> owner, sf::Transform& target,
                                std::shared_ptr<TransformAnimation> animation);
    virtual ~TransformAnimationComponent() = default;

    // @return false (and a diagnostic line) without an animation.
    bool init() override;
    // Requires an animation; without one it reports, fails an assertion and does nothing.
    void update(float dt) override;

private:
    sf::Transform& m_target;                         // The transform being animated; not owned
    std::shared_ptr<TransformAnimation> m_animation; // Applied to m_target each update
};
