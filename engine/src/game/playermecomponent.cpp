/*
 * Holds no state and does nothing per frame; its presence alone marks the player.
 */
#include "playermecomponent.h"

#include "gameobject.h"

PlayerMeComponent::PlayerMeComponent(std::shared_ptr<GameObject> owner)
    : IComponent(std::move(owner))
{
}

bool PlayerMeComponent::init()
{
    return true;
}

void PlayerMeComponent::update(float)
{
}
