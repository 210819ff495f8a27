/*
 * Steers a projectile toward a stored world point and keeps a process-wide list of these
 * components. The constructor stores an offset, and init turns it into a world point. Each update
 * then pushes the rigid body until the object is close enough to be marked for deletion.
 */
#include "projectilemovecomponent.h"

#include "debugdraw.h"
#include "gameobject.h"
#include "rigidbodycomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/Color.hpp>

namespace
{

// Empty until the first registration; never cleared by the game.
std::shared_ptr<ProjectileMoveComponent::Registry> g_registry;

} // namespace

ProjectileMoveComponent::ProjectileMoveComponent(std::shared_ptr<GameObject> owner,
                                                 RigidBodyComponent& body, sf::Vector2f offset)
    : IComponent(owner), m_rigid_body(body), m_destination(offset), m_arrived(false),
      m_arrival_distance(20.f)
{
}

ProjectileMoveComponent::~ProjectileMoveComponent() = default;

bool ProjectileMoveComponent::init()
{
    // An owner at (100, 100) with offset (300, 0) flies to (400, 100); a second init would add the
    // owner's position again.
    setDestination(getGameObject()->getPosition() + m_destination);
    return true;
}

void ProjectileMoveComponent::update(float)
{
    const std::shared_ptr<GameObject> owner = getGameObject();
    const sf::Vector2f p = owner->getPosition();
    // With (200, 0) left to go, the body gains (200, 0) of velocity this frame.
    const sf::Vector2f me_to_dest = m_destination - p;

    // Not scaled by dt: a higher frame rate pushes more often.
    if (VectorAlgebra2D::length(me_to_dest) > m_arrival_distance)
        m_rigid_body.addVelocity(me_to_dest);
    else
        owner->markForDelete();

    // The arrow is drawn on the frame that marks the object, too.
    DebugDraw::getInstance()->drawArrow(p, me_to_dest, sf::Color::Black, 3.f);
}

void ProjectileMoveComponent::setDestination(sf::Vector2f point)
{
    m_destination = point;
}

void ProjectileMoveComponent::moveInDirection(sf::Vector2f direction)
{
    const sf::Vector2f position = getGameObject()->getPosition();
    // A zero direction sets the destination to the current spot, so the next update marks the
    // object for deletion.
    if (VectorAlgebra2D::squaredLength(direction) > 0.f)
        m_destination = position + VectorAlgebra2D::normalize(direction) * 1000.f;
    else
        m_destination = position;
}

bool ProjectileMoveComponent::hasArrived()
{
    return m_arrived;
}

void ProjectileMoveComponent::addToRegistry(std::shared_ptr<ProjectileMoveComponent> component)
{
    if (!g_registry)
        g_registry = std::make_shared<Registry>();
    g_registry->push_back(std::move(component));
}

void ProjectileMoveComponent::clearRegistry()
{
    if (g_registry)
        g_registry->clear();
}

std::shared_ptr<ProjectileMoveComponent::Registry> ProjectileMoveComponent::getRegistry()
{
    return g_registry;
}
