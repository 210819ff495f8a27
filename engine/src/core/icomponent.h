#pragma once

#include <memory>

class GameObject;

// A piece of behaviour of a GameObject. The component refers to its object through
// a weak pointer, so an object and its components never keep each other alive.
class IComponent
{
public:
    explicit IComponent(std::shared_ptr<GameObject> game_object);
    virtual ~IComponent() = default;

    // Prepares the component once every component of its object exists.
    // @return false if the component could not set itself up.
    virtual bool init() = 0;

    // One step of the component's behaviour; dt is the frame time in seconds.
    virtual void update(float dt) = 0;

    // The owning object, or an empty pointer once it is gone.
    std::shared_ptr<GameObject> getGameObject() const { return m_game_object.lock(); }

protected:
    std::weak_ptr<GameObject> m_game_object; // Set once by the constructor
};
