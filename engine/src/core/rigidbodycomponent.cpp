#include "rigidbodycomponent.h"

#include "collidercomponent.h"
#include "debugdraw.h"
#include "eventbus.h"
#include "gameobject.h"
#include "physicsmanager.h"
#include "rigidbodycreateevent.h"
#include "rigidbodyremoveevent.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Err.hpp>

#include <limits>

RigidBodyComponent::RigidBodyComponent(std::shared_ptr<GameObject> game_object, b2BodyType type,
                                       bool fixed_rotation)
    : IComponent(game_object)
{
    b2BodyDef def;
    // The object's rotation is not carried over: every body starts at angle 0.
    if (game_object)
        def.position = PhysicsManager::toB2Vec(game_object->getPosition(), true);
    def.type = type;
    def.angularVelocity = 0.0f;
    def.fixedRotation = fixed_rotation;
    def.linearDamping = 10.0f;

    m_body = PhysicsManager::createBody(&def);
    if (!m_body)
        sf::err() << "Error creating rigidbody" << std::endl;

    // Announced either way; the physics manager drops a component without a body.
    EventBus::getInstance().fireEvent(std::make_shared<RigidBodyCreateEvent>(*this));
}

RigidBodyComponent::~RigidBodyComponent()
{
    if (m_body)
    {
        if (std::shared_ptr<GameObject> go = getGameObject())
        {
            std::shared_ptr<ColliderComponent> collider = go->getComponent<ColliderComponent>();
            // Only a fixture of this body: an object may carry colliders of other bodies.
            if (collider && collider->getFixture() && collider->getFixture()->GetBody() == m_body)
            {
                m_body->DestroyFixture(collider->getFixture());
                collider->m_fixture = nullptr;
            }
        }

        // Every fixture left goes with the body; its collider (the user data, alive while
        // its fixture is) must not keep pointing at it.
        for (b2Fixture* fixture = m_body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        {
            auto collider = reinterpret_cast<ColliderComponent*>(fixture->GetUserData().pointer);
            if (collider && collider->m_fixture == fixture)
                collider->m_fixture = nullptr;
        }
        PhysicsManager::destroyBody(m_body);
        m_body = nullptr;
    }

    EventBus::getInstance().fireEvent(std::make_shared<RigidBodyRemoveEvent>(*this));
}

bool RigidBodyComponent::init()
{
    return true;
}

void RigidBodyComponent::update(float)
{
}

void RigidBodyComponent::addVelocity(const sf::Vector2f& velocity)
{
    if (!m_body)
        return;

    b2Vec2 vel = m_body->GetLinearVelocity();
    // Box2D lists the newest fixture first; game bodies have one.
    const b2Fixture* fixture = m_body->GetFixtureList();
    vel += PhysicsManager::toB2Vec(velocity, true);
    if (fixture)
    {
        const float friction = fixture->GetFriction();
        vel.x = friction * vel.x;
        vel.y = friction * vel.y;
    }
    m_body->SetLinearVelocity(vel);
}

void RigidBodyComponent::sync(float)
{
    std::shared_ptr<GameObject> go = getGameObject();
    if (!m_body || !go)
        return;

    const b2Vec2 pos = m_body->GetPosition();
    go->setPosition(PhysicsManager::toSfVector(pos, true));
    go->setRotation(m_body->GetAngle() * 180.0f / 3.1415927f);

    DebugDraw* overlay = DebugDraw::getInstance();
    const float largest = std::numeric_limits<float>::max();
    b2AABB aabb;
    aabb.lowerBound.Set(largest, largest);
    aabb.upperBound.Set(-largest, -largest);
    bool boxed = false;
    for (b2Fixture* fixture = m_body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        // A disabled body keeps no broad-phase boxes.
        if (m_body->IsEnabled())
        {
            aabb.Combine(fixture->GetAABB(0));
            boxed = true;
        }
        if (fixture->GetType() == b2Shape::e_polygon)
        {
            overlay->drawPolygonShape(*static_cast<const b2PolygonShape*>(fixture->GetShape()), *go,
                                      PhysicsManager::toB2Color(sf::Color::Green));
        }
    }
    // Without a fixture the box would still be the inverted empty one.
    if (boxed)
        overlay->drawAABB(aabb, sf::Color::Green);
    overlay->DrawTransform(m_body->GetTransform());
}
