#pragma once

#include "collidercomponent.h"
#include "debugdraw.h"
#include "gameobject.h"
#include "physicsmanager.h"
#include "rigidbodycomponent.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <memory>
#include <string>
#include <vector>

// Physics tests share the one world: every test destroys the bodies it makes, and
// places them away from the origin so leftovers of a failed test cannot touch them.

// The rigid body and one box collider, built the way the game builds them.
struct PhysicsObject
{
    std::shared_ptr<GameObject> object;
    std::shared_ptr<RigidBodyComponent> rigid_body;
    std::shared_ptr<ColliderComponent> collider;
};

// A square of the given half size in pixels with friction 0.95. The collider is added
// to the object before the rigid body when collider_first is set.
inline PhysicsObject makeBox(const std::string& id, sf::Vector2f position, float half_size = 15,
                             bool collider_first = false, b2BodyType type = b2_dynamicBody)
{
    PhysicsObject made;
    made.object = std::make_shared<GameObject>(id);
    made.object->setPosition(position);
    made.rigid_body = std::make_shared<RigidBodyComponent>(made.object, type, true);

    b2PolygonShape shape;
    const float half = half_size * PhysicsManager::METERS_PER_PIXEL;
    shape.SetAsBox(half, half);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = 0.95f;
    made.collider = std::make_shared<ColliderComponent>(made.object, made.rigid_body, def);

    if (collider_first)
        made.object->addComponent(made.collider);
    made.object->addComponent(made.rigid_body);
    if (!collider_first)
        made.object->addComponent(made.collider);
    made.object->init();
    return made;
}

// A target that is never drawn on: draw() of a switched-off overlay only empties it.
class NullTarget : public sf::RenderTarget
{
public:
    sf::Vector2u getSize() const override { return sf::Vector2u(1, 1); }
};

// Empties the program-wide overlay's queue without drawing it.
inline void clearOverlay()
{
    DebugDraw* overlay = DebugDraw::getInstance();
    const bool enabled = overlay->isEnabled();
    overlay->setEnabled(false);
    NullTarget target;
    overlay->draw(target);
    overlay->setEnabled(enabled);
}

// Each call to a collider's handler as "handler:self,other" (the objects' ids).
class ContactLog
{
public:
    ColliderComponent::CollisionListener handler(const std::string& name)
    {
        return [this, name](ColliderComponent& self, ColliderComponent& other)
        { m_entries.push_back(name + ":" + idOf(self) + "," + idOf(other)); };
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(m_entries);
        return taken;
    }

private:
    static std::string idOf(ColliderComponent& collider)
    {
        std::shared_ptr<GameObject> owner = collider.getGameObject();
        return owner ? owner->get_id() : "<gone>";
    }

    std::vector<std::string> m_entries;
};
