#pragma once

#include <cmath>

// Single-precision angle helpers. Game angles are degrees (the unit of
// sf::Transformable::setRotation); radians only appear inside these functions and
// at the physics boundary. Every intermediate result is a float, so the values are
// the same on every build.
namespace MathUtil
{

// The float nearest to pi.
constexpr float pi = 3.1415927f;

// The quotient is formed first (57.295776), then multiplied.
inline float radToDeg(float radians)
{
    return (180.0f / pi) * radians;
}

// The quotient is formed first (0.017453292), then multiplied.
inline float degToRad(float degrees)
{
    return (pi / 180.0f) * degrees;
}

// Arc tangent of y / x in degrees, in the range -180 to 180; y first, as in std::atan2.
inline float atan2Deg(float y, float x)
{
    return radToDeg(std::atan2(y, x));
}

inline float cosDeg(float degrees)
{
    return std::cos(degToRad(degrees));
}

inline float sinDeg(float degrees)
{
    return std::sin(degToRad(degrees));
}

inline float sqrt(float x)
{
    return std::sqrt(x);
}

} // namespace MathUtil
