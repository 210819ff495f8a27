/*
 * Passes the owning object through to the component base, nothing more.
 */
#include "ianimationcomponent.h"

#include "gameobject.h"

#include <utility>

IAnimationComponent::IAnimationComponent(std::shared_ptr<GameObject> owner)
    : IComponent(std::move(owner))
{
}
