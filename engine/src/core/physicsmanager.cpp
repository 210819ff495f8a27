#include "physicsmanager.h"

#include "collidercomponent.h"
#include "eventbus.h"
#include "gameobject.h"
#include "rigidbodycomponent.h"
#include "rigidbodycreateevent.h"
#include "rigidbodyremoveevent.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<b2World> PhysicsManager::m_world = std::make_shared<b2World>(b2Vec2(0.0f, 0.0f));

namespace
{

// The low eight bits of the channel times 255 truncated toward zero. Worked out in
// double so that values far outside [0, 1] (or not a number) stay defined.
sf::Uint8 toChannel(float component)
{
    const double scaled = std::trunc(component * 255.0);
    if (!std::isfinite(scaled))
        return 0;
    double low = std::fmod(scaled, 256.0);
    if (low < 0.0)
        low += 256.0;
    return static_cast<sf::Uint8>(low);
}

ColliderComponent* colliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<ColliderComponent*>(fixture->GetUserData().pointer);
}

// Calls the handlers of both colliders of the contact, each with itself first, when
// both owners are alive. The owners are held for the whole call, so no handler can
// make either collider vanish under the other.
void reportContact(b2Contact* contact, void (ColliderComponent::*handlers)(ColliderComponent&))
{
    ColliderComponent* a = colliderOf(contact->GetFixtureA());
    ColliderComponent* b = colliderOf(contact->GetFixtureB());
    if (!a || !b)
        return;

    const std::shared_ptr<GameObject> a_owner = a->getGameObject();
    const std::shared_ptr<GameObject> b_owner = b->getGameObject();
    if (!a_owner || !b_owner)
        return;

    (a->*handlers)(*b);
    (b->*handlers)(*a);
}

} // namespace

sf::Vector2f PhysicsManager::toSfVector(const b2Vec2& vector, bool scale)
{
    const sf::Vector2f result(vector.x, vector.y);
    return scale ? result * PIXELS_PER_METER : result;
}

b2Vec2 PhysicsManager::toB2Vec(const sf::Vector2f& vector, bool scale)
{
    if (!scale)
        return b2Vec2(vector.x, vector.y);
    return b2Vec2(vector.x * METERS_PER_PIXEL, vector.y * METERS_PER_PIXEL);
}

sf::Color PhysicsManager::toSfColor(const b2Color& color, sf::Uint8 alpha)
{
    return sf::Color(toChannel(color.r), toChannel(color.g), toChannel(color.b), alpha);
}

b2Color PhysicsManager::toB2Color(const sf::Color& color)
{
    return b2Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

bool PhysicsManager::isSoundBox(float half_width, float half_height)
{
    return std::isfinite(half_width) && std::isfinite(half_height) && half_width >= b2_linearSlop &&
           half_height >= b2_linearSlop;
}

b2Body* PhysicsManager::createBody(const b2BodyDef* def)
{
    // Box2D refuses while it steps, and its own check stops builds with assertions.
    if (m_world->IsLocked())
        return nullptr;
    return m_world->CreateBody(def);
}

void PhysicsManager::destroyBody(b2Body* body)
{
    if (body)
        m_world->DestroyBody(body);
}

std::shared_ptr<b2World> PhysicsManager::getWorld()
{
    return m_world;
}

PhysicsManager::~PhysicsManager()
{
    shutdown();
    // A later manager may have taken over; its registration must stay.
    if (m_world->GetContactManager().m_contactListener == this)
        m_world->SetContactListener(nullptr);
}

void PhysicsManager::init()
{
    m_world->SetContactListener(this);

    EventBus& bus = EventBus::getInstance();
    const unsigned long createId =
        bus.addListener(RigidBodyCreateEvent::eventType,
                        [this](std::shared_ptr<IEvent> event)
                        {
                            auto rigidbodyEvent =
                                std::static_pointer_cast<RigidBodyCreateEvent>(event);
                            m_bodies.push_back(&rigidbodyEvent->getData());
                        });
    m_listener_ids.push_back(createId);

    const unsigned long removeId = bus.addListener(
        RigidBodyRemoveEvent::eventType,
        [this](std::shared_ptr<IEvent> event)
        {
            if (m_bodies.empty())
                return;
            // The component is in the middle of its destructor: compare, never call.
            auto rigidbodyEvent = std::static_pointer_cast<RigidBodyRemoveEvent>(event);
            RigidBodyComponent* removed = &rigidbodyEvent->getData();
            auto removeIterator = std::remove(m_bodies.begin(), m_bodies.end(), removed);
            m_bodies.erase(removeIterator, m_bodies.end());
        });
    m_listener_ids.push_back(removeId);
}

void PhysicsManager::update(float dt)
{
    m_world->Step(dt, 8, 3);

    // By index with the size read afresh: entries are erased during the walk.
    std::size_t i = 0;
    while (i < m_bodies.size())
    {
        if (m_bodies[i]->getBody() == nullptr)
        {
            // Its body creation failed; there is nothing to copy back.
            m_bodies.erase(m_bodies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        m_bodies[i]->sync(dt);
        ++i;
    }
}

void PhysicsManager::shutdown()
{
    // The bus is reached only when there is something to remove, so a manager that never
    // registered needs no bus at all.
    for (unsigned long id : m_listener_ids)
        EventBus::getInstance().removeListener(id);
    m_listener_ids.clear();
    m_bodies.clear();
}

void PhysicsManager::BeginContact(b2Contact* contact)
{
    reportContact(contact, &ColliderComponent::onCollisionEnter);
}

void PhysicsManager::EndContact(b2Contact* contact)
{
    reportContact(contact, &ColliderComponent::onCollisionExit);
}
