/*
 * Tests the CharacterStats record. Its bool constructor gives either the default stats or an
 * all-zero record, and + and - work field by field.
 */
#include "characterstats.h"

#include <gtest/gtest.h>

TEST(CharacterStats, DefaultsAndZeroRecord)
{
    // false gives the defaults.
    const CharacterStats defaults(false);
    EXPECT_FLOAT_EQ(defaults.team, 0.f);
    EXPECT_FLOAT_EQ(defaults.damage, 0.7f);
    EXPECT_FLOAT_EQ(defaults.projectile_speed, 500.f);
    EXPECT_FLOAT_EQ(defaults.spread, 90.f);
    EXPECT_FLOAT_EQ(defaults.cooldown, 1.5f);
    EXPECT_FLOAT_EQ(defaults.fuse, 0.7f);
    EXPECT_EQ(defaults.velocity, sf::Vector2f(0.f, 0.f));

    // true gives zeros in every field.
    const CharacterStats zero(true);
    for (float field : {zero.team, zero.damage, zero.projectile_speed, zero.spread, zero.cooldown,
                        zero.fuse, zero.velocity.x, zero.velocity.y})
        EXPECT_EQ(field, 0.f);
}

// Sums and differences go field by field, but the team of the result is always 0:
// the ability puts its own team back after adding a bonus.
TEST(CharacterStats, SumAndDifferenceFieldByFieldWithTeamZero)
{
    CharacterStats a(false);
    a.team = 1.f;
    a.velocity = sf::Vector2f(3.f, -4.f);
    CharacterStats b(true);
    b.team = 1.f;
    b.damage = 0.3f;
    b.projectile_speed = -300.f;
    b.spread = 50.f;
    b.cooldown = -1.f;
    b.fuse = 0.55f;
    b.velocity = sf::Vector2f(1.f, 1.f);

    // For example: 0.7 + 0.3 = 1.0, 500 + (-300) = 200 and 1.5 + (-1) = 0.5.
    const CharacterStats sum = a + b;
    EXPECT_EQ(sum.team, 0.f);
    EXPECT_FLOAT_EQ(sum.damage, 1.0f);
    EXPECT_FLOAT_EQ(sum.projectile_speed, 200.f);
    EXPECT_FLOAT_EQ(sum.spread, 140.f);
    EXPECT_FLOAT_EQ(sum.cooldown, 0.5f);
    EXPECT_FLOAT_EQ(sum.fuse, 1.25f);
    EXPECT_EQ(sum.velocity, sf::Vector2f(4.f, -3.f));

    // Subtracting a negative adds: 500 - (-300) = 800 and 1.5 - (-1) = 2.5.
    const CharacterStats difference = a - b;
    EXPECT_EQ(difference.team, 0.f);
    EXPECT_FLOAT_EQ(difference.damage, 0.4f);
    EXPECT_FLOAT_EQ(difference.projectile_speed, 800.f);
    EXPECT_FLOAT_EQ(difference.spread, 40.f);
    EXPECT_FLOAT_EQ(difference.cooldown, 2.5f);
    EXPECT_FLOAT_EQ(difference.fuse, 0.15f);
    EXPECT_EQ(difference.velocity, sf::Vector2f(2.f, -5.f));
}
