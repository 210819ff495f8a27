#pragma once

#include "icomponent.h"

#include <box2d/box2d.h>

#include <functional>
#include <list>
#include <memory>

class GameObject;
class RigidBodyComponent;

// One fixture on a rigid-body component's body, with the handlers to call when a
// contact of the fixture begins or ends. The fixture's user data is this collider.
class ColliderComponent : public IComponent
{
public:
    using CollisionListener = std::function<void(ColliderComponent&, ColliderComponent&)>;

    /// Creates the fixture on the rigid body's body; sets the definition's user data to
    /// this collider. Without a body (its creation failed) there is no fixture.
    ColliderComponent(std::shared_ptr<GameObject> game_object,
                      std::shared_ptr<RigidBodyComponent> rigid_body, b2FixtureDef& def);
    /// Destroys the fixture while the rigid-body component still exists; otherwise the
    /// fixture went with the body.
    ~ColliderComponent() override;
    ColliderComponent(const ColliderComponent&) = delete;
    ColliderComponent& operator=(const ColliderComponent&) = delete;

    bool init() override;
    /// Nothing: Box2D drives the contacts.
    void update(float dt) override;

    /// The fixture; null when there is none, or once the body it was on is destroyed.
    b2Fixture* getFixture() const { return m_fixture; }

    /// Handlers are called in registration order with (this collider, the other) and
    /// run inside the world step: they must not create or destroy physics components.
    void addCollisionEnterListener(const CollisionListener& listener);
    void addCollisionExitListener(const CollisionListener& listener);

    void onCollisionEnter(ColliderComponent& other);
    void onCollisionExit(ColliderComponent& other);

private:
    // The rigid body forgets the fixtures of its body when it destroys them.
    friend class RigidBodyComponent;

    std::weak_ptr<RigidBodyComponent> m_rigid_body; // The body carrying the fixture; not owned
    b2Fixture* m_fixture = nullptr;                 // Lives on m_rigid_body's body
    std::list<CollisionListener> m_collision_enter_listeners; // In registration order
    std::list<CollisionListener> m_collision_exit_listeners;  // In registration order
};
