#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>
#include <box2d/box2d.h>

#include <list>
#include <memory>
#include <vector>

class RigidBodyComponent;

// The bridge between the game, measured in pixels, and the one Box2D world the whole
// program shares, measured in metres.
//
// An instance is the arena's physics driver: between init() and shutdown() it lists
// every rigid-body component announced on the event bus, steps the world, copies each
// body's placement back to its game object, and as the world's contact listener turns
// the begin and end of contacts into the two colliders' handlers.
class PhysicsManager : public b2ContactListener
{
public:
    /// One metre of the physics world is this many pixels of the game world.
    static constexpr float PIXELS_PER_METER = 30.0f;
    /// The float nearest to 1/30. Pixels become metres by multiplying with it: dividing
    /// by 30 gives a different last bit for many inputs.
    static constexpr float METERS_PER_PIXEL = 0.033333335f;

    /// Metres to pixels when scale is set; otherwise the components unchanged.
    static sf::Vector2f toSfVector(const b2Vec2& vector, bool scale);
    /// Pixels to metres when scale is set; otherwise the components unchanged.
    static b2Vec2 toB2Vec(const sf::Vector2f& vector, bool scale);
    /// Red, green and blue are each times 255, truncated, low eight bits; the colour's
    /// own alpha is replaced by the one given.
    static sf::Color toSfColor(const b2Color& color, sf::Uint8 alpha);
    /// Each channel divided by 255; alpha is carried.
    static b2Color toB2Color(const sf::Color& color);

    /// Whether Box2D takes a box of these half extents, in metres, soundly: both finite
    /// and at least its linear slop. A box without area aborts its mass computation.
    static bool isSoundBox(float half_width, float half_height);

    /// Creates a body in the shared world. Returns null when the world refuses, which it
    /// does while it is stepping.
    static b2Body* createBody(const b2BodyDef* def);
    /// Destroys a body of the shared world together with its fixtures. Null is ignored.
    static void destroyBody(b2Body* body);
    /// The shared world; the caller shares its ownership.
    static std::shared_ptr<b2World> getWorld();

    PhysicsManager() = default;
    /// Unregisters from the bus and, while the world still names this manager, removes it
    /// as contact listener: the program can end without leaving the arena, and the game
    /// objects destroyed after the manager still end contacts and announce removals.
    ~PhysicsManager() override;
    // The bus callbacks and the world hold this manager's address, so a copy could
    // neither take them over nor safely share them.
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    /// Becomes the world's contact listener and registers for rigid-body creation and
    /// removal. Call once per entry into the arena, after shutdown() of the last one.
    void init();
    /// Steps the world once with dt, then lets each listed component copy its body back,
    /// in announcement order. Components without a body are dropped unsynchronised.
    void update(float dt);
    /// Unregisters from the bus and forgets every listed component.
    void shutdown();

    /// Both colliders' handlers run when both owners are alive: the contact's first
    /// collider with (first, second), then the second with (second, first). These run
    /// inside the world step or a body's destruction, where Box2D refuses to create or
    /// destroy bodies: handlers may only record or mark objects for deletion.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    /// The listed components, in announcement order.
    const std::vector<RigidBodyComponent*>& getBodies() const { return m_bodies; }
    /// The ids of this manager's registrations on the event bus.
    const std::list<unsigned long>& getListenerIds() const { return m_listener_ids; }

private:
    // Made before main runs, with no gravity (the arena is seen from above), and
    // released after main returns, so it outlives every body in it.
    static std::shared_ptr<b2World> m_world;

    std::list<unsigned long> m_listener_ids;   // Bus registrations made by init()
    std::vector<RigidBodyComponent*> m_bodies; // Owned by their game objects; in announcement order
};
