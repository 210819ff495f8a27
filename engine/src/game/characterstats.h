#pragma once

#include <SFML/System/Vector2.hpp>

// The numbers that shape an area ability, plus the current aim. The same record
// serves as an ability's effective numbers, as a character's bonus and as the load
// of a pick-up. Copied by value everywhere.
class CharacterStats
{
public:
    // zero false: the archetype defaults below; zero true: every field 0 (a bonus
    // record, or the start of a sum).
    explicit CharacterStats(bool zero);

    // Field by field; the result's team is always 0, whatever the operands hold.
    CharacterStats operator+(const CharacterStats& other) const;
    CharacterStats operator-(const CharacterStats& other) const;

    float team;             // 0 the player, 1 the enemies
    float damage;           // Health taken from each target at a burst
    float projectile_speed; // Pixels: reach of the sensor box, aim length, projectile flight
    float spread;           // Pixels: width of the sensor box; / 40 is the fan angle in degrees
    float cooldown;         // Seconds between two casts
    float fuse;             // Seconds from a cast to its burst
    sf::Vector2f velocity;  // The aim: unit cast direction times projectile_speed
};
