/*
 * Pushes a character's rigid body toward its destination and keeps the shared controller registry.
 * Each update measures the distance to the destination. Beyond 20 px it adds velocity along the
 * unit direction, scaled by time, and six times that while a dodge runs. Within 20 px it only
 * flags arrival. The dodge is a counter from 100 that falls 100 per second only while the
 * character is away from its destination. It counts as dodging above 80 and becomes ready again
 * below 0.1. Nearest-character searches scan the whole registry linearly.
 */
#include "charactercommandcomponent.h"

#include "debugdraw.h"
#include "gameobject.h"
#include "physicsmanager.h"
#include "rigidbodycomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Err.hpp>

#include <cstdlib>

namespace
{

// Empty until the first registration.
std::shared_ptr<CharacterCommandComponent::Registry> g_registry;

// Scaled by dt in update(). At dt 0.016, each update adds 80, or 480 while dodging.
const float push_strength = 5000.f;  // Pixels per second handed to the body per second
const float arrival_distance = 20.f; // Closer than this counts as arrived
const float dodge_factor = 6.f;      // Push multiplier while dodging

} // namespace

CharacterCommandComponent::CharacterCommandComponent(std::shared_ptr<GameObject> object,
                                                     RigidBodyComponent& body, int team)
    : IComponent(object), m_rigid_body(body), m_destination(0.f, 0.f), m_arrived(true),
      m_dodge_cooldown(0.f), m_dodge_cooldown_max(100.f), m_post_fire_timer(0.f),
      m_ready_to_dodge(true), m_dodge_requested(false), m_team(team)
{
}

CharacterCommandComponent::~CharacterCommandComponent() = default;

bool CharacterCommandComponent::init()
{
    return false;
}

void CharacterCommandComponent::update(float dt)
{
    const sf::Vector2f position = getPosition();
    const sf::Vector2f to_destination = m_destination - position;
    const float distance = VectorAlgebra2D::length(to_destination);

    if (distance > arrival_distance)
    {
        DebugDraw::getInstance()->drawArrow(position, to_destination, sf::Color::Black, 3.f);
        m_arrived = false;
        sf::Vector2f movement = VectorAlgebra2D::normalize(to_destination);

        // The request is consumed even when no dodge can start, so a dodge asked for during the
        // cooldown is lost.
        if (m_dodge_requested)
        {
            m_dodge_requested = false;
            if (m_ready_to_dodge)
                startDodge();
        }

        if (!m_ready_to_dodge)
        {
            if (isDodging())
                movement *= dodge_factor;
            // The cooldown advances only inside this branch. It pauses while the character stands
            // at its destination.
            updateDodgeCooldown(dt);
        }

        movement *= push_strength * dt;
        m_rigid_body.addVelocity(movement);
    }
    else
    {
        // A pending dodge request waits for the next update that finds us away.
        m_arrived = true;
    }

    // Only counted down here; it stops at or a little below 0.
    if (m_post_fire_timer > 0.f)
        m_post_fire_timer -= dt;
}

void CharacterCommandComponent::addToRegistry(std::shared_ptr<CharacterCommandComponent> component)
{
    // Created on first use, which is why getRegistry() may return null.
    if (!g_registry)
        g_registry = std::make_shared<Registry>();
    g_registry->push_back(std::move(component));
}

void CharacterCommandComponent::clearRegistry()
{
    if (g_registry)
        g_registry->clear();
}

std::shared_ptr<CharacterCommandComponent::Registry> CharacterCommandComponent::getRegistry()
{
    return g_registry;
}

std::shared_ptr<CharacterCommandComponent> CharacterCommandComponent::getNearestEnemy()
{
    return findNearest(false);
}

std::shared_ptr<CharacterCommandComponent> CharacterCommandComponent::getNearestAlly()
{
    return findNearest(true);
}

std::shared_ptr<CharacterCommandComponent> CharacterCommandComponent::findNearest(bool same_team)
{
    if (!g_registry)
        return nullptr;

    // Characters one million pixels or farther away are never found.
    float best_distance = 1e6f;
    std::shared_ptr<CharacterCommandComponent> nearest;
    const sf::Vector2f pos = getPosition();

    for (const std::shared_ptr<CharacterCommandComponent>& actor : *g_registry)
    {
        // Keeps only entries whose same-team test matches the request. The caller's own entry
        // matches for allies, at distance 0, so getNearestAlly() returns the caller itself if it
        // is registered.
        if ((actor->m_team == m_team) != same_team)
            continue;
        const std::shared_ptr<GameObject> object = actor->getGameObject();
        if (!object)
            continue;
        const float distance = VectorAlgebra2D::length(object->getPosition() - pos);
        if (distance < best_distance)
        {
            best_distance = distance;
            nearest = actor;
        }
    }
    return nearest;
}

void CharacterCommandComponent::moveInDirection(sf::Vector2f direction)
{
    // The far point is fixed at call time, so the character stops after about 1000 px unless this
    // is called again. A zero direction puts the destination within 20 px, so the next update
    // finds the character arrived and pushes nothing.
    if (VectorAlgebra2D::squaredLength(direction) > 0.f)
        m_destination = getPosition() + VectorAlgebra2D::normalize(direction) * 1000.f;
    else
        m_destination = getPosition();
}

void CharacterCommandComponent::setDestination(sf::Vector2f position)
{
    m_destination = position;
}

sf::Vector2f CharacterCommandComponent::getPosition()
{
    return getGameObject()->getPosition();
}

float CharacterCommandComponent::getSpeed()
{
    const b2Vec2 velocity = m_rigid_body.getBody()->GetLinearVelocity();
    // Box2D reports meters per second; dividing by meters per pixel converts to pixels per second.
    return velocity.Length() / PhysicsManager::METERS_PER_PIXEL;
}

bool CharacterCommandComponent::hasArrived()
{
    return m_arrived;
}

void CharacterCommandComponent::requestDodge()
{
    m_dodge_requested = true;
}

void CharacterCommandComponent::startDodge()
{
    m_dodge_cooldown = m_dodge_cooldown_max;
    m_ready_to_dodge = false;
}

void CharacterCommandComponent::updateDodgeCooldown(float dt)
{
    // With the maximum of 100, the dodge lasts 0.2 s of travel (100 down to 80). A new dodge
    // becomes possible after about 1 s, when the counter is reset to the maximum.
    m_dodge_cooldown -= 100.f * dt;
    if (m_dodge_cooldown < 0.1f)
    {
        m_dodge_cooldown = m_dodge_cooldown_max;
        m_ready_to_dodge = true;
    }
}

bool CharacterCommandComponent::isDodging()
{
    return static_cast<double>(m_dodge_cooldown) > 0.8 * static_cast<double>(m_dodge_cooldown_max);
}

void CharacterCommandComponent::setPostFireTimer(float seconds)
{
    m_post_fire_timer = seconds;
}

float CharacterCommandComponent::random01()
{
    // Divided by RAND_MAX rather than a fixed 32767: where the generator reaches beyond
    // 32767 (glibc goes to 2^31 - 1) a fixed divisor would give fractions far above 1.
    // Where RAND_MAX is 32767 the two are the same.
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

void CharacterCommandComponent::printDodgeDebug()
{
    // Writes to SFML's error stream. The bools print as 0 or 1.
    sf::err() << "Dodge debug: \n\tReady to doge:" << m_ready_to_dodge
              << "\n\tCurrently dodging: " << isDodging()
              << "\n\tDogecooldown: " << m_dodge_cooldown << std::endl;
}
