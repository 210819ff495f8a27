/*
 * Forwards the owner to the component base and binds the drawing window.
 */
#include "irendercomponent.h"

#include "gameobject.h"

#include <utility>

IRenderComponent::IRenderComponent(std::shared_ptr<GameObject> owner, sf::RenderWindow& window)
    : IComponent(std::move(owner)), m_window(window)
{
}
