#include "physicsmanager.h"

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

b2Body* PhysicsManager::createBody(const b2BodyDef* def)
{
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
