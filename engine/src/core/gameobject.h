#pragma once

#include "icomponent.h"

#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/Vector2.hpp>

#include <list>
#include <memory>
#include <string>

// Anything that exists in a game state: a transform with an id, a deletion mark and
// an ordered list of components. Always made with std::make_shared. The object only
// initialises and updates its components, in the order they were added; behaviour
// lives in the components.
class GameObject : public sf::Transformable
{
public:
    explicit GameObject(std::string id);

    std::string get_id() const { return m_id; }

    // Asks the game-object manager to remove the object at its next update. The mark
    // is never cleared.
    void markForDelete() { m_marked_for_delete = true; }
    bool isMarkedForDelete() const { return m_marked_for_delete; }

    // Appends the component; it is initialised and updated after those added before it.
    void addComponent(const std::shared_ptr<IComponent>& component);

    // Initialises the components in order and stops at the first that fails; the ones
    // before it stay initialised.
    // @return true if every component initialised (also with no components).
    bool init();

    // Updates every component once, in order. A component appended during the walk
    // is updated in the same walk.
    void update(float dt);

    // Turns the object so that its local +x axis points along the direction.
    // @param direction must not be (0, 0).
    void setDirection(sf::Vector2f direction);

    // The first component, in the order of addition, that is a T or derives from T;
    // an empty pointer if there is none.
    template <typename T> std::shared_ptr<T> getComponent() const
    {
        for (const auto& component : m_components)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(component))
                return typed;
        }
        return nullptr;
    }

    // A new list of every component that is a T, in the order of addition.
    template <typename T> std::shared_ptr<std::list<std::shared_ptr<T>>> getComponents() const
    {
        auto result = std::make_shared<std::list<std::shared_ptr<T>>>();
        for (const auto& component : m_components)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(component))
                result->push_back(std::move(typed));
        }
        return result;
    }

private:
    std::string m_id;                                    // Key in the game-object manager
    bool m_marked_for_delete = false;                    // Set once, never cleared
    std::list<std::shared_ptr<IComponent>> m_components; // In order of addition
};
