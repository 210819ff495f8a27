/*
 * Builds the ability-number record either as archetype defaults or all zeros. Adds and subtracts
 * two records field by field, including the aim vector. The sums always start from a zero record,
 * so team is not carried through.
 */
#include "characterstats.h"

CharacterStats::CharacterStats(bool zero)
    : team(0.f), damage(0.7f), projectile_speed(500.f), spread(90.f), cooldown(1.5f), fuse(0.7f),
      velocity(0.f, 0.f)
{
    // Team and velocity are already 0 from the initialiser list. Only the five ability numbers
    // need clearing.
    if (zero)
    {
        damage = 0.f;
        projectile_speed = 0.f;
        spread = 0.f;
        cooldown = 0.f;
        fuse = 0.f;
    }
}

CharacterStats CharacterStats::operator+(const CharacterStats& other) const
{
    // Starting from a zero record leaves team at 0. For example, defaults plus a bonus with damage
    // 0.3 give damage 1.0 and team 0, and the caller sets the team afterwards.
    CharacterStats sum(true);
    sum.damage = damage + other.damage;
    sum.projectile_speed = projectile_speed + other.projectile_speed;
    sum.spread = spread + other.spread;
    sum.cooldown = cooldown + other.cooldown;
    sum.fuse = fuse + other.fuse;
    sum.velocity = velocity + other.velocity;
    return sum;
}

CharacterStats CharacterStats::operator-(const CharacterStats& other) const
{
    CharacterStats difference(true);
    difference.damage = damage - other.damage;
    difference.projectile_speed = projectile_speed - other.projectile_speed;
    difference.spread = spread - other.spread;
    difference.cooldown = cooldown - other.cooldown;
    difference.fuse = fuse - other.fuse;
    difference.velocity = velocity - other.velocity;
    return difference;
}
