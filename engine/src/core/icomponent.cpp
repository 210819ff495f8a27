/*
 * Turns the owner's shared pointer into the weak back-reference components keep.
 */
#include "icomponent.h"

#include "gameobject.h"

#include <utility>

IComponent::IComponent(std::shared_ptr<GameObject> game_object)
    : m_game_object(std::move(game_object))
{
}
