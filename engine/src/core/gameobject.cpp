/*
 * Passes initialisation and per-frame updates to the object's components in the order they were
 * added, and turns the inherited transform to face a direction vector.
 */
#include "gameobject.h"

#include "vectoralgebra2d.h"

#include <SFML/System/Err.hpp>

#include <utility>

GameObject::GameObject(std::string id) : m_id(std::move(id))
{
}

void GameObject::addComponent(const std::shared_ptr<IComponent>& component)
{
    m_components.push_back(component);
}

bool GameObject::init()
{
    for (const auto& component : m_components)
    {
        // The first false ends the walk, so later components stay uninitialised.
        if (!component->init())
        {
            sf::err() << "Could not initialize component of object " << m_id << std::endl;
            return false;
        }
    }
    return true;
}

void GameObject::update(float dt)
{
    // A std::list keeps its end fixed, so components appended meanwhile are reached.
    for (auto it = m_components.begin(); it != m_components.end(); ++it)
        (*it)->update(dt);
}

void GameObject::setDirection(sf::Vector2f direction)
{
    setRotation(VectorAlgebra2D::angle(direction));
}
