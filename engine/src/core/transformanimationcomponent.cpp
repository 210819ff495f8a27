/*
 * Forwards each update's time step to a shared TransformAnimation, which changes a transform held
 * by reference; init() checks that an animation exists.
 */
#include "transformanimationcomponent.h"

#include "diagnostics.h"
#include "gameobject.h"

#include <utility>

namespace
{
const char* const source_path = "engine/src/transformanimationcomponent";
}

TransformAnimationComponent::TransformAnimationComponent(
    std::shared_ptr<GameObject> owner, sf::Transform& target,
    std::shared_ptr<TransformAnimation> animation)
    : IAnimationComponent(std::move(owner)), m_target(target), m_animation(std::move(animation))
{
}

bool TransformAnimationComponent::init()
{
    if (!m_animation)
    {
        diag::report(source_path, 17, "TransformAnimation must not be nullptr");
        return false;
    }
    return true;
}

void TransformAnimationComponent::update(float dt)
{
    // Checked here as well, so update() never calls through a null animation even if init() was
    // skipped.
    if (!m_animation)
    {
        diag::fail(source_path, 27, "Animation must not be nullptr", "m_animation != nullptr");
        return;
    }
    m_animation->update(dt, m_target);
}
