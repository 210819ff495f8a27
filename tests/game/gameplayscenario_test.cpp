// Whole plays in the Box2D world at a fixed time step: casts, bursts, deaths and pick-ups
// through the real collision handlers.

#include "gameplayworld.h"

#include <gtest/gtest.h>

namespace
{

const float dt = GameplayWorld::frame;

// Steps until the first projectiles of a burst appear; returns the time taken.
float runToBurst(GameplayWorld& world, float limit = 3.f)
{
    float time = 0.f;
    while (world.objectsOf("Projectile").empty() && time < limit)
    {
        world.step();
        time += dt;
    }
    return time;
}

} // namespace

TEST(GameplayScenario, CastOfTeamZeroHurtsOnlyTheEnemyInItsBoxOnceAtTheBurst)
{
    GameplayWorld world;
    TestCharacter caster = world.makeCharacter(sf::Vector2f(0.f, 0.f), 0);
    TestCharacter inside = world.makeCharacter(sf::Vector2f(250.f, 0.f), 1);
    TestCharacter inside_too = world.makeCharacter(sf::Vector2f(470.f, -30.f), 1);
    TestCharacter outside = world.makeCharacter(sf::Vector2f(250.f, 200.f), 1);
    TestCharacter friendly = world.makeCharacter(sf::Vector2f(400.f, 10.f), 0);

    caster.ability->use(sf::Vector2f(1.f, 0.f));
    world.step();
    ASSERT_EQ(world.objectsOf("Ability").size(), 1u);

    // Nothing happens while the fuse burns.
    world.run(0.5f);
    EXPECT_FLOAT_EQ(inside.stats->getHealth(), 1.f);

    const float burst = runToBurst(world) + 0.5f + dt;
    EXPECT_NEAR(burst, 0.7f + dt, 2.f * dt);
    EXPECT_EQ(world.objectsOf("Projectile").size(), 3u);
    EXPECT_NEAR(inside.stats->getHealth(), 0.3f, 0.002f);
    EXPECT_NEAR(inside_too.stats->getHealth(), 0.3f, 0.002f);
    EXPECT_FLOAT_EQ(outside.stats->getHealth(), 1.f);
    EXPECT_FLOAT_EQ(friendly.stats->getHealth(), 1.f);
    EXPECT_FLOAT_EQ(caster.stats->getHealth(), 1.f);

    // Once only: after the burst the enemy only regenerates, and the cast goes away.
    const float after_burst = inside.stats->getHealth();
    world.run(1.2f);
    EXPECT_NEAR(inside.stats->getHealth(), after_burst + 1.2f / 20.f, 0.002f);
    EXPECT_TRUE(world.objectsOf("Ability").empty());
    EXPECT_FLOAT_EQ(outside.stats->getHealth(), 1.f);
    EXPECT_FLOAT_EQ(friendly.stats->getHealth(), 1.f);
    EXPECT_FLOAT_EQ(caster.stats->getHealth(), 1.f);
}

TEST(GameplayScenario, TwoBurstsKillACharacterWhichDropsOnePickUp)
{
    GameplayWorld world;
    TestCharacter caster = world.makeCharacter(sf::Vector2f(0.f, 0.f), 0);
    TestCharacter victim = world.makeCharacter(sf::Vector2f(300.f, 0.f), 1, false);
    CharacterStats victim_bonus(true);
    victim_bonus.spread = 30.f;
    victim.stats->setStats(victim_bonus);
    caster.controller->hook = [&caster](float) { caster.ability->use(sf::Vector2f(1.f, 0.f)); };
    const std::weak_ptr<GameObject> victim_object = victim.object;
    victim = TestCharacter();

    // Casts at 0 and 1.5 s burst at 0.7 and 2.2 s; the second takes the rest of the health.
    // By the second cast the victim has stood still long enough for its body to sleep.
    world.run(2.f);
    ASSERT_FALSE(victim_object.expired());
    EXPECT_FALSE(victim_object.lock()->getComponent<RigidBodyComponent>()->getBody()->IsAwake());
    EXPECT_TRUE(world.objectsOf("Item").empty());
    world.run(0.3f);
    EXPECT_TRUE(victim_object.expired());

    auto items = world.objectsOf("Item");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0]->getPosition().x, 300.f, 1e-3f);
    EXPECT_NEAR(items[0]->getPosition().y, 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(items[0]->getComponent<Itemcomponent>()->getStats().spread, 30.f);
    world.run(1.f);
    EXPECT_EQ(world.objectsOf("Item").size(), 1u);
}

TEST(GameplayScenario, PickUpIsTakenOnlyWhenTouchedAfterAFifthOfASecond)
{
    GameplayWorld world;
    TestCharacter taker = world.makeCharacter(sf::Vector2f(0.f, -20.f), 0);
    CharacterStats own_bonus(true);
    own_bonus.damage = 0.5f;
    own_bonus.cooldown = -0.4f;
    taker.stats->setStats(own_bonus);

    // Dropped right where the character stands: the first touch comes too early.
    CharacterStats load(true);
    load.projectile_speed = -150.f;
    load.spread = 25.f;
    GameObjectFactory::getInstance()->createItem(
        sf::Vector2f(0.f, 0.f), "../assets/strongsmall.png", sf::IntRect(0, 0, 64, 64), load);
    world.run(0.4f);
    ASSERT_EQ(world.objectsOf("Item").size(), 1u);
    EXPECT_FLOAT_EQ(taker.stats->getStats().damage, 0.5f);

    // Staying on it gives nothing: only a new touch counts. Walk off and back on.
    taker.controller->setDestination(sf::Vector2f(200.f, -20.f));
    world.run(0.6f);
    ASSERT_GT(taker.object->getPosition().x, 80.f);
    EXPECT_EQ(world.objectsOf("Item").size(), 1u);
    taker.controller->setDestination(sf::Vector2f(0.f, -20.f));
    world.run(0.8f);

    // The bonus is replaced, not added to, and the pick-up is gone.
    const CharacterStats bonus = taker.stats->getStats();
    EXPECT_FLOAT_EQ(bonus.projectile_speed, -150.f);
    EXPECT_FLOAT_EQ(bonus.spread, 25.f);
    EXPECT_FLOAT_EQ(bonus.damage, 0.f);
    EXPECT_FLOAT_EQ(bonus.cooldown, 0.f);
    EXPECT_TRUE(world.objectsOf("Item").empty());
}

TEST(GameplayScenario, UntouchedPickUpVanishesAfterEightSeconds)
{
    GameplayWorld world;
    TestCharacter bystander = world.makeCharacter(sf::Vector2f(500.f, 0.f), 0);
    GameObjectFactory::getInstance()->createItem(sf::Vector2f(0.f, 0.f),
                                                 "../assets/strongsmall.png",
                                                 sf::IntRect(0, 0, 64, 64), CharacterStats(false));
    world.run(7.9f);
    EXPECT_EQ(world.objectsOf("Item").size(), 1u);
    world.run(0.2f);
    EXPECT_TRUE(world.objectsOf("Item").empty());
    EXPECT_FLOAT_EQ(bystander.stats->getStats().damage, 0.f);
}
