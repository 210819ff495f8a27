#include "diagnosticcapture.h"
#include "mathutil.h"
#include "vectoralgebra2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace va = VectorAlgebra2D;

// The values are the exact single-precision results; EXPECT_EQ on floats is intended.

TEST(MathUtil, AngleConversionsAreExactInSinglePrecision)
{
    EXPECT_EQ(MathUtil::pi, 3.1415927f);
    EXPECT_EQ(MathUtil::radToDeg(MathUtil::pi), 180.0f);
    EXPECT_EQ(MathUtil::degToRad(180.0f), MathUtil::pi);
    // The quotient is formed before the multiplication.
    EXPECT_EQ(MathUtil::radToDeg(1.0f), 57.295776f);
    EXPECT_EQ(MathUtil::degToRad(1.0f), 0.017453292f);
    EXPECT_EQ(MathUtil::atan2Deg(1.0f, 0.0f), 90.0f); // y first
    EXPECT_EQ(MathUtil::cosDeg(90.0f), -4.371139e-08f);
    EXPECT_EQ(MathUtil::sinDeg(90.0f), 1.0f);
    EXPECT_EQ(MathUtil::sqrt(2.0f), std::sqrt(2.0f));
}

TEST(VectorAlgebra2D, LengthsAndNormalize)
{
    const sf::Vector2f v(3.f, 4.f);
    EXPECT_EQ(va::dot(v, sf::Vector2f(-2.f, 0.5f)), -4.0f);
    EXPECT_EQ(va::squaredLength(v), 25.0f);
    EXPECT_EQ(va::length(v), 5.0f);
    EXPECT_EQ(va::length(sf::Vector2f()), 0.0f); // no check for the zero vector here
}

// Each component is divided by the length. (3, 4) comes out the same when multiplied by
// the reciprocal instead; (1, 6) does not: 6 * (1 / sqrt(37)) rounds to 0.98639393.
TEST(VectorAlgebra2D, NormalizeDividesByTheLength)
{
    const struct
    {
        sf::Vector2f v;
        sf::Vector2f unit;
    } cases[] = {
        {{3.f, 4.f}, {0.6f, 0.8f}},
        {{1.f, 6.f}, {0.164398983f, 0.986393869f}},
    };
    for (const auto& c : cases)
    {
        const sf::Vector2f n = va::normalize(c.v);
        EXPECT_EQ(n.x, c.unit.x) << c.v.x << ", " << c.v.y;
        EXPECT_EQ(n.y, c.unit.y) << c.v.x << ", " << c.v.y;
    }
}

TEST(VectorAlgebra2D, AngleCoversAllQuadrants)
{
    struct Case
    {
        sf::Vector2f v;
        float degrees;
    };
    const Case cases[] = {
        {{1.f, 0.f}, 0.f},    {{1.f, 1.f}, 45.f},   {{0.f, 1.f}, 90.f},
        {{-1.f, 0.f}, 180.f}, {{0.f, -1.f}, -90.f}, {{-2.f, -2.f}, -135.f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(va::angle(c.v), c.degrees) << c.v.x << ", " << c.v.y;
}

TEST(VectorAlgebra2D, RotationKeepsSinglePrecisionResidue)
{
    const sf::Vector2f unit(1.f, 0.f);

    const sf::Vector2f quarter = va::rotated(unit, 90.f);
    EXPECT_EQ(quarter.x, -4.371139e-08f);
    EXPECT_EQ(quarter.y, 1.0f);

    const sf::Vector2f half = va::rotated(unit, 180.f);
    EXPECT_EQ(half.x, -1.0f);
    EXPECT_EQ(half.y, -8.742278e-08f);

    // rotated leaves its argument alone; rotate changes it, using the old x for y.
    EXPECT_EQ(unit, sf::Vector2f(1.f, 0.f));
    sf::Vector2f v(0.f, 2.f);
    va::rotate(v, 90.f);
    EXPECT_EQ(v.x, -2.0f);
    EXPECT_EQ(v.y, 2.f * -4.371139e-08f);

    // Positive angles turn clockwise on screen: +x towards +y, the sense of angle().
    EXPECT_EQ(va::angle(va::rotated(sf::Vector2f(1.f, 0.f), 30.f)), 30.f);
}

TEST(VectorAlgebra2D, ZeroVectorFailsTheAssertion)
{
    DiagnosticCapture capture;

    const sf::Vector2f n = va::normalize(sf::Vector2f());
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y));
    EXPECT_EQ(va::angle(sf::Vector2f()), 0.f);

    ASSERT_EQ(capture.assertions().size(), 2u);
    EXPECT_EQ(capture.assertions()[0], "vector != sf::Vector2<T>()");
    EXPECT_EQ(capture.errors(), ""); // the assertion is the only report
}
