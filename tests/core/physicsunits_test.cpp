/*
 * Checks PhysicsManager's static helpers and its shared world. The helpers convert between pixels
 * and metres, between SFML and Box2D colours, and test whether a box's half extents are sound.
 * Every comparison is exact, so each expected value is the float the code produces. The world
 * tests create and destroy one body, and check that the world is shared and has no gravity.
 */
#include "physicsmanager.h"

#include <gtest/gtest.h>

#include <limits>

// Conversions must be exact to the last bit: the rest of the game compares positions
// that went through them.

TEST(PhysicsUnits, MetresPerPixelIsTheStoredReciprocalOfThirty)
{
    EXPECT_EQ(PhysicsManager::PIXELS_PER_METER, 30.0f);
    // The stored reciprocal is 1/30 rounded to float, which is 0.033333335, not an exact third.
    EXPECT_EQ(PhysicsManager::METERS_PER_PIXEL, 1.0f / 30.0f);
}

TEST(PhysicsUnits, PixelsToMetresMultiplyByTheReciprocal)
{
    // With the flag set, values are scaled; 30 times the rounded reciprocal rounds back to exactly
    // 1.0.
    const b2Vec2 whole = PhysicsManager::toB2Vec(sf::Vector2f(30.0f, 60.0f), true);
    EXPECT_EQ(whole.x, 1.0f);
    EXPECT_EQ(whole.y, 2.0f);

    // 100 * 0.033333335 is 3.3333335, one bit away from 100 / 30.
    const b2Vec2 third = PhysicsManager::toB2Vec(sf::Vector2f(100.0f, 0.0f), true);
    EXPECT_EQ(third.x, 3.3333335f);
    EXPECT_NE(third.x, 100.0f / 30.0f);
    EXPECT_EQ(third.y, 0.0f);

    // With the flag cleared, both components pass through unchanged, sign included.
    const b2Vec2 unscaled = PhysicsManager::toB2Vec(sf::Vector2f(100.0f, -7.5f), false);
    EXPECT_EQ(unscaled.x, 100.0f);
    EXPECT_EQ(unscaled.y, -7.5f);
}

TEST(PhysicsUnits, MetresToPixelsMultiplyByThirty)
{
    // Metres to pixels multiplies by 30, which is exact for these whole numbers; the false flag
    // again leaves them as they are.
    EXPECT_EQ(PhysicsManager::toSfVector(b2Vec2(1.0f, -2.0f), true), sf::Vector2f(30.0f, -60.0f));
    EXPECT_EQ(PhysicsManager::toSfVector(b2Vec2(1.0f, -2.0f), false), sf::Vector2f(1.0f, -2.0f));
}

TEST(PhysicsUnits, ColoursToSfmlTruncateAndTakeTheGivenAlpha)
{
    struct Case
    {
        b2Color in;
        sf::Uint8 alpha;
        sf::Color expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first case, 0.5 * 255 = 127.5 truncates to 127. In the third, 2 * 255 = 510 keeps its
    // low eight bits, 254, and NaN gives 0.
    const Case cases[] = {
        {b2Color(1.0f, 0.5f, 0.0f, 1.0f), 80, sf::Color(255, 127, 0, 80)},
        {b2Color(0.0f, 1.0f, 0.0f, 0.0f), 255, sf::Color::Green},
        // Out of range: the low eight bits of the truncated product, without overflow.
        {b2Color(2.0f, -0.5f, nan, 1.0f), 10, sf::Color(254, 129, 0, 10)},
        {b2Color(1e30f, -1e30f, 0.999f, 1.0f), 1, sf::Color(0, 0, 254, 1)},
    };
    for (const Case& c : cases)
    {
        const sf::Color out = PhysicsManager::toSfColor(c.in, c.alpha);
        EXPECT_EQ(out.r, c.expected.r);
        EXPECT_EQ(out.g, c.expected.g);
        EXPECT_EQ(out.b, c.expected.b);
        EXPECT_EQ(out.a, c.expected.a);
    }
}

TEST(PhysicsUnits, ColoursToBox2dCarryAllFourChannels)
{
    // 51 / 255 rounds to the same float as the literal 0.2f, so exact equality holds.
    const b2Color out = PhysicsManager::toB2Color(sf::Color(255, 0, 51, 255));
    EXPECT_EQ(out.r, 1.0f);
    EXPECT_EQ(out.g, 0.0f);
    EXPECT_EQ(out.b, 0.2f);
    EXPECT_EQ(out.a, 1.0f);
}

TEST(PhysicsWorld, OneWorldWithoutGravityCreatesAndDestroysBodies)
{
    std::shared_ptr<b2World> world = PhysicsManager::getWorld();
    ASSERT_TRUE(world);
    // Each call hands out the same world, not a new one.
    EXPECT_EQ(world, PhysicsManager::getWorld());
    EXPECT_EQ(world->GetGravity().x, 0.0f);
    EXPECT_EQ(world->GetGravity().y, 0.0f);

    const int before = world->GetBodyCount();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(1.0f, 2.0f);
    b2Body* body = PhysicsManager::createBody(&def);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetWorld(), world.get());
    EXPECT_EQ(world->GetBodyCount(), before + 1);

    // Nothing falls: a free body stays where it is.
    world->Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(body->GetPosition().x, 1.0f);
    EXPECT_EQ(body->GetPosition().y, 2.0f);

    PhysicsManager::destroyBody(body);
    EXPECT_EQ(world->GetBodyCount(), before);
    // A null body is accepted and changes nothing.
    PhysicsManager::destroyBody(nullptr);
    EXPECT_EQ(world->GetBodyCount(), before);
}

TEST(PhysicsWorld, SoundBoxesHaveFiniteHalfExtentsOfAtLeastTheLinearSlop)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pixel = PhysicsManager::METERS_PER_PIXEL;
    // A box is sound only when both half extents are finite and at least b2_linearSlop; each side
    // is judged on its own.
    const struct
    {
        float half_width;
        float half_height;
        bool sound;
    } cases[] = {
        {0.5f * pixel, 0.5f * pixel, true}, // a box of 1 x 1 px
        {b2_linearSlop, b2_linearSlop, true},
        {1e4f, 0.5f * pixel, true},
        {0.f, 0.f, false},
        {0.5f * pixel, 0.f, false},
        {0.9f * b2_linearSlop, 1.f, false},
        {-1.f, 1.f, false},
        {-1.f, -1.f, false}, // would have area, but turned inside out
        {nan, 1.f, false},
        {1.f, nan, false},
        {inf, 1.f, false},
        {1.f, -inf, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhysicsManager::isSoundBox(c.half_width, c.half_height), c.sound)
            << c.half_width << " x " << c.half_height;
}
