#pragma once

#include "diagnostics.h"
#include "mathutil.h"

#include <SFML/System/Vector2.hpp>

// Directions, distances and angles on 2D vectors. The game uses them with float
// components only. Angles are in degrees and turn clockwise on screen for a positive
// value (y grows downward), the sense of sf::Transformable::setRotation: an object
// rotated to angle(v) has its local +x axis along v.
namespace VectorAlgebra2D
{

template <typename T> T dot(const sf::Vector2<T>& a, const sf::Vector2<T>& b)
{
    return a.x * b.x + a.y * b.y;
}

template <typename T> T squaredLength(const sf::Vector2<T>& vector)
{
    return dot(vector, vector);
}

template <typename T> T length(const sf::Vector2<T>& vector)
{
    return static_cast<T>(MathUtil::sqrt(static_cast<float>(squaredLength(vector))));
}

// @param vector must not be (0, 0); the zero vector fails a debug assertion and,
// without assertions, gives not-a-number components.
template <typename T> sf::Vector2<T> normalize(const sf::Vector2<T>& vector)
{
    if (vector == sf::Vector2<T>())
        diag::assertion("engine/src/vectoralgebra2d", 77, "vector != sf::Vector2<T>()");
    // A division, not a multiplication by the reciprocal: it rounds differently.
    const T len = length(vector);
    return sf::Vector2<T>(vector.x / len, vector.y / len);
}

// Rotates the vector in place by the angle in degrees. Small errors are kept:
// turning (1, 0) by 90 degrees gives (-4.371139e-08, 1), not (0, 1).
template <typename T> void rotate(sf::Vector2<T>& vector, float degrees)
{
    const float c = MathUtil::cosDeg(degrees);
    const float s = MathUtil::sinDeg(degrees);
    const float x = static_cast<float>(vector.x);
    const float y = static_cast<float>(vector.y);
    vector.x = static_cast<T>(c * x - s * y);
    vector.y = static_cast<T>(s * x + c * y);
}

// A rotated copy; the argument is left unchanged.
template <typename T> sf::Vector2<T> rotated(const sf::Vector2<T>& vector, float degrees)
{
    sf::Vector2<T> result = vector;
    rotate(result, degrees);
    return result;
}

// The direction of the vector in degrees, from -180 to 180: (1, 0) gives 0 and
// (0, 1), pointing down the screen, gives 90.
// @param vector must not be (0, 0); the zero vector fails a debug assertion and,
// without assertions, gives 0.
template <typename T> float angle(const sf::Vector2<T>& vector)
{
    if (vector == sf::Vector2<T>())
        diag::assertion("engine/src/vectoralgebra2d", 84, "vector != sf::Vector2<T>()");
    return MathUtil::atan2Deg(static_cast<float>(vector.y), static_cast<float>(vector.x));
}

} // namespace VectorAlgebra2D
