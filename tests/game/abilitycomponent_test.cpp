#include "gameplayworld.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// The ability objects made so far in this world, by id.
class CastCounter
{
public:
    explicit CastCounter(GameplayWorld& world) : m_world(world) {}

    std::size_t count()
    {
        for (const auto& object : m_world.objectsOf("Ability"))
            m_seen.insert(object->get_id());
        return m_seen.size();
    }

private:
    GameplayWorld& m_world;
    std::set<std::string> m_seen;
};

} // namespace

// A request is served by the next update only when the cooldown has run out by then
// (the count-down comes before the test); otherwise it is lost.
TEST(AbilityComponent, CastsWhenReadyAndDropsRequestsMeanwhile)
{
    GameplayWorld world;
    TestCharacter caster = world.makeCharacter(sf::Vector2f(), 0);
    CastCounter casts(world);
    struct Frame
    {
        bool request;
        std::size_t casts_after; // Cooldown 1.5 s, frames of 0.5 s
    };
    const Frame frames[] = {
        {true, 1},                          // Ready from the start: the first request casts at once
        {true, 1},                          // 1.0 s left: lost
        {false, 1},                         // 0.5 s left
        {true, 2},                          // Reaches 0 in this very update: served
        {false, 2}, {false, 2}, {false, 2}, // Ready, nothing asked
        {true, 3},
    };
    for (const Frame& frame : frames)
    {
        if (frame.request)
            caster.ability->use(sf::Vector2f(1.f, 0.f));
        caster.ability->update(0.5f);
        EXPECT_EQ(casts.count(), frame.casts_after);
    }
}

TEST(AbilityComponent, HoldingTheRequestCastsOncePerCooldown)
{
    GameplayWorld world;
    TestCharacter caster = world.makeCharacter(sf::Vector2f(), 0);
    // The controller comes before the ability, as in the archetype: asked every frame.
    caster.controller->hook = [&caster](float) { caster.ability->use(sf::Vector2f(0.f, 1.f)); };
    CastCounter casts(world);

    world.run(0.5f);
    EXPECT_EQ(casts.count(), 1u);
    EXPECT_GT(caster.controller->postFireTimer(), 0.f);
    world.run(1.1f); // 1.6 s
    EXPECT_EQ(casts.count(), 2u);
    world.run(1.5f); // 3.1 s
    EXPECT_EQ(casts.count(), 3u);
}

TEST(AbilityComponent, StatsAreDefaultsPlusBonusWithTheOwnTeam)
{
    GameplayWorld world;
    TestCharacter caster = world.makeCharacter(sf::Vector2f(), 0);
    CharacterStats bonus(true);
    bonus.team = 1.f; // Not used: a cast carries the component's own team
    bonus.projectile_speed = 300.f;
    bonus.spread = -50.f;
    bonus.cooldown = 1.f;
    bonus.fuse = 0.55f;
    bonus.velocity = sf::Vector2f(9.f, 9.f); // Not used either: the last aim stays
    caster.stats->setStats(bonus);

    caster.ability->use(sf::Vector2f(0.f, -2.f));
    const CharacterStats stats = caster.ability->getStats();
    EXPECT_FLOAT_EQ(stats.team, 0.f);
    EXPECT_FLOAT_EQ(stats.damage, 0.7f);
    EXPECT_FLOAT_EQ(stats.projectile_speed, 800.f);
    EXPECT_FLOAT_EQ(stats.spread, 40.f);
    EXPECT_FLOAT_EQ(stats.cooldown, 2.5f);
    EXPECT_FLOAT_EQ(stats.fuse, 1.25f);
    // use() scaled the aim with the speed of the last recalculation (init: 500).
    EXPECT_EQ(stats.velocity, sf::Vector2f(0.f, -500.f));
}

// A pick-up changes the bonus; the next cast has the new damage, reach, width, fuse and
// cooldown. Its aim still has the length of the previous projectile speed, so its
// projectiles fly the old distance.
TEST(AbilityComponent, ABonusChangesTheNextCast)
{
    GameplayWorld world;
    TestCharacter caster = world.makeCharacter(sf::Vector2f(), 0);
    TestCharacter enemy = world.makeCharacter(sf::Vector2f(550.f, 0.f), 1, false);
    CastCounter casts(world);

    CharacterStats bonus(true);
    bonus.damage = 0.2f;
    bonus.projectile_speed = 100.f;
    bonus.spread = 10.f;
    bonus.cooldown = 1.f;
    bonus.fuse = -0.2f;
    caster.stats->setStats(bonus);

    caster.ability->use(sf::Vector2f(1.f, 0.f));
    world.step();
    ASSERT_EQ(casts.count(), 1u);
    auto ability = world.objectsOf("Ability").front();
    const sf::FloatRect box = fixtureBox(*ability->getComponent<ColliderComponent>()->getFixture());
    EXPECT_NEAR(box.width, 600.f, 1e-3f);
    EXPECT_NEAR(box.height, 100.f, 1e-3f);
    EXPECT_NEAR(box.top, -50.f, 1e-3f);
    EXPECT_FLOAT_EQ(caster.controller->postFireTimer(), 0.5f);

    // The enemy 550 px away is only in reach with the bonus; it bursts after 0.5 s.
    while (world.objectsOf("Projectile").empty())
        world.step();
    EXPECT_NEAR(enemy.stats->getHealth(), 0.1f, 0.03f);
    for (const auto& projectile : world.objectsOf("Projectile"))
    {
        projectile->getComponent<ProjectileMoveComponent>()->update(0.f);
        const b2Vec2 v =
            projectile->getComponent<RigidBodyComponent>()->getBody()->GetLinearVelocity();
        EXPECT_NEAR(v.Length() * 30.f / 0.95f, 500.f, 0.5f);
    }

    // The cooldown is 2.5 s now: no second cast at 1.5 s while the request is held.
    caster.controller->hook = [&caster](float) { caster.ability->use(sf::Vector2f(1.f, 0.f)); };
    world.run(1.5f); // About 2 s since the cast
    EXPECT_EQ(casts.count(), 1u);
    world.run(1.f);
    EXPECT_EQ(casts.count(), 2u);
}

// 100 x 10 when ready; the bar shows the timer as it stood before the update's count-down,
// so it is 0 wide in the update after a cast and grows back as the cooldown runs out.
TEST(AbilityComponent, CooldownBar)
{
    GameplayWorld world(true);
    TestCharacter caster = world.makeCharacter(sf::Vector2f(200.f, 100.f), 0);
    SpriteRenderComponent& bar = *caster.cooldown_bar;
    const int row = 125; // 20 to 30 pixels below the feet

    caster.ability->update(0.f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 100);
    caster.ability->use(sf::Vector2f(1.f, 0.f));
    caster.ability->update(0.375f); // Casts; the bar was drawn from before
    EXPECT_EQ(world.litPixelsInRow(bar, row), 100);
    caster.ability->update(0.375f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 0);
    caster.ability->update(0.375f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 25);
    caster.ability->update(0.375f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 50);
}

// A pick-up that shortens the cooldown while one runs, then a recalculation (as the AI's
// and the gamepad's getStats() make every frame): the bar stays within its 100 pixels,
// empty until the timer falls below the new cooldown.
TEST(AbilityComponent, CooldownBarStaysWithinItsWidthWhenTheCooldownShrinks)
{
    GameplayWorld world(true);
    TestCharacter caster = world.makeCharacter(sf::Vector2f(200.f, 100.f), 0);
    const int row = 125; // 20 to 30 pixels below the feet
    CharacterStats bonus(true);
    bonus.cooldown = 1.f; // 2.5 s
    caster.stats->setStats(bonus);
    caster.ability->use(sf::Vector2f(1.f, 0.f));
    caster.ability->update(0.f);

    bonus.cooldown = -1.f; // 0.5 s
    caster.stats->setStats(bonus);
    caster.ability->getStats();
    for (const int width : {0, 0, 0, 50}) // 2.5, 1.75, 1 and 0.25 s left
    {
        caster.ability->update(0.75f);
        EXPECT_EQ(world.litPixelsInRow(*caster.cooldown_bar, row), width);
    }
}
