/*
 * Ties one Box2D fixture to a component. Construction creates the fixture with this collider as
 * its user data. The two onCollision methods pass (this, other) to each stored handler in order.
 * Destruction removes the fixture only while the rigid-body component can still be locked.
 */
#include "collidercomponent.h"

#include "rigidbodycomponent.h"

ColliderComponent::ColliderComponent(std::shared_ptr<GameObject> game_object,
                                     std::shared_ptr<RigidBodyComponent> rigid_body,
                                     b2FixtureDef& def)
    : IComponent(std::move(game_object)), m_rigid_body(rigid_body)
{
    // The physics manager finds the colliders of a contact through this.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // User data is set before CreateFixture, which copies the definition; the caller's def keeps
    // the pointer afterwards.
    if (rigid_body && rigid_body->getBody())
        m_fixture = rigid_body->getBody()->CreateFixture(&def);
}

ColliderComponent::~ColliderComponent()
{
    std::shared_ptr<RigidBodyComponent> body = m_rigid_body.lock();
    // A failed lock, or no fixture made at construction, leaves nothing to destroy.
    if (body && body->getBody() && m_fixture)
        body->getBody()->DestroyFixture(m_fixture);
}

bool ColliderComponent::init()
{
    return true;
}

void ColliderComponent::update(float)
{
}

void ColliderComponent::addCollisionEnterListener(const CollisionListener& listener)
{
    m_collision_enter_listeners.push_back(listener);
}

void ColliderComponent::addCollisionExitListener(const CollisionListener& listener)
{
    m_collision_exit_listeners.push_back(listener);
}

// Over the live list: a handler appended by a handler is called in the same pass.
void ColliderComponent::onCollisionEnter(ColliderComponent& other)
{
    for (auto it = m_collision_enter_listeners.begin(); it != m_collision_enter_listeners.end();
         ++it)
        (*it)(*this, other);
}

void ColliderComponent::onCollisionExit(ColliderComponent& other)
{
    // Same live-list walk as onCollisionEnter.
    for (auto it = m_collision_exit_listeners.begin(); it != m_collision_exit_listeners.end(); ++it)
        (*it)(*this, other);
}
