#include "arenafixture.h"

#include "gameobjectfactory.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{

using ArenaMatchTest = ArenaFixture;

float distance(sf::Vector2f a, sf::Vector2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The program plays a match on its own: the player stands still, and the enemies have
// to find it, cast at it and kill it within a bounded game time.
TEST_F(ArenaMatchTest, EnemiesFindAndKillAPlayerWhoStandsStill)
{
    std::srand(1);
    enterArena();
    const float limit = 180.f; // seconds of game time
    float time = 0.f;
    float closest = 1e9f;
    bool castSeen = false;
    sf::Vector2f lastPosition = arena->getPlayer()->getPosition();
    while (arena->getPlayer() && time < limit)
    {
        lastPosition = arena->getPlayer()->getPosition();
        frame(step);
        time += step;
        for (const auto& enemy : enemies())
            closest = std::min(closest, distance(enemy->getPosition(), lastPosition));
        castSeen = castSeen || !objectsNamed(arena->getGameObjectManager(), "Ability").empty();
    }

    ASSERT_FALSE(arena->getPlayer())
        << "the player survived " << limit << " s; closest enemy " << closest << " px";
    std::cout << "[          ] the player died after " << time << " s of game time\n";
    EXPECT_TRUE(castSeen);
    EXPECT_LT(closest, 700.f) << "the killer came within reach";
    EXPECT_EQ(arena->getScore(), 0) << "nobody killed an enemy";

    const auto pictures = objectsNamed(arena->getGameObjectManager(), "Texture");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(arena->getText().getString().toAnsiString(), "Score: 0");
    RecordProperty("GameTimeToDeath", std::to_string(time));

    // The match goes on after the game-over; nothing breaks.
    for (int i = 0; i < 120; ++i)
        frame(step);
    EXPECT_EQ(objectsNamed(arena->getGameObjectManager(), "Texture").size(), 1u);
}

} // namespace
