#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>
#include <box2d/box2d.h>

#include <memory>

// The bridge between the game, measured in pixels, and the one Box2D world the whole
// program shares, measured in metres.
class PhysicsManager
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

    /// Creates a body in the shared world. Returns null when the world refuses, which it
    /// does while it is stepping.
    static b2Body* createBody(const b2BodyDef* def);
    /// Destroys a body of the shared world together with its fixtures. Null is ignored.
    static void destroyBody(b2Body* body);
    /// The shared world; the caller shares its ownership.
    static std::shared_ptr<b2World> getWorld();

private:
    // Made before main runs, with no gravity (the arena is seen from above), and
    // released after main returns, so it outlives every body in it.
    static std::shared_ptr<b2World> m_world;
};
