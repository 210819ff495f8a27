#pragma once

#include "icomponent.h"

#include <SFML/System/Vector2.hpp>
#include <box2d/box2d.h>

#include <memory>

class GameObject;

// A game object's body in the shared Box2D world. The body is made at the object's
// position when the component is built and destroyed with the component; both moments
// are announced on the event bus, so the arena's physics manager lists the component
// and calls sync() after every world step.
class RigidBodyComponent : public IComponent
{
public:
    /// Creates the body at the owner's position (angle 0, linear damping 10) and fires a
    /// RigidBodyCreateEvent, also when the world refused to create the body.
    RigidBodyComponent(std::shared_ptr<GameObject> game_object, b2BodyType type,
                       bool fixed_rotation);
    /// Destroys the body with its fixtures, then fires a RigidBodyRemoveEvent.
    ~RigidBodyComponent() override;
    RigidBodyComponent(const RigidBodyComponent&) = delete;
    RigidBodyComponent& operator=(const RigidBodyComponent&) = delete;

    bool init() override;
    /// Nothing: the physics manager drives the body.
    void update(float dt) override;

    /// The body, or null when its creation failed.
    b2Body* getBody() const { return m_body; }

    /// Adds a change in pixels per second, then scales the whole velocity by the friction
    /// of the body's first fixture: callers that push every frame also damp every frame.
    void addVelocity(const sf::Vector2f& velocity);

    /// Copies the body's position and rotation to the owner and queues its fixtures'
    /// outlines, their bounding box and its transform into the debug overlay.
    void sync(float dt);

private:
    b2Body* m_body = nullptr; // Owned; null when creation failed
};
