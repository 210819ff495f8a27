#include "gameplayworld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

CharacterStats castStats(float team, sf::Vector2f aim)
{
    CharacterStats stats(false);
    stats.team = team;
    stats.velocity = aim;
    return stats;
}

std::shared_ptr<GameObject> castAt(GameplayWorld& world, sf::Vector2f position,
                                   const CharacterStats& stats)
{
    const auto before = world.objectsOf("Ability");
    GameObjectFactory::getInstance()->createAbility(position, stats);
    for (const auto& object : world.objectsOf("Ability"))
        if (std::find(before.begin(), before.end(), object) == before.end())
            return object;
    return nullptr;
}

AbilityInstanceComponent& instanceOf(const GameObject& ability)
{
    return *ability.getComponent<AbilityInstanceComponent>();
}

ColliderComponent& colliderOf(const GameObject& object)
{
    return *object.getComponent<ColliderComponent>();
}

} // namespace

TEST(GameObjectFactory, AbilityArchetype)
{
    GameplayWorld world;
    auto ability = castAt(world, sf::Vector2f(200.f, 100.f), castStats(0.f, {0.f, 500.f}));
    ASSERT_TRUE(ability);
    EXPECT_EQ(ability->getPosition(), sf::Vector2f(200.f, 100.f));
    EXPECT_EQ(componentKinds(*ability), (std::vector<std::string>{"collider", "body", "sprite",
                                                                  "sprite", "ability instance"}));

    // A sensor reaching projectile_speed along the body's x axis, spread wide, turned to the aim.
    const b2Fixture& fixture = *colliderOf(*ability).getFixture();
    EXPECT_TRUE(fixture.IsSensor());
    const sf::FloatRect box = fixtureBox(fixture);
    EXPECT_NEAR(box.left, 0.f, 1e-4f);
    EXPECT_NEAR(box.top, -45.f, 1e-4f);
    EXPECT_NEAR(box.width, 500.f, 1e-3f);
    EXPECT_NEAR(box.height, 90.f, 1e-4f);
    b2Body* body = ability->getComponent<RigidBodyComponent>()->getBody();
    EXPECT_EQ(body->GetType(), b2_kinematicBody);
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(body->GetAngle(), 90.f * 3.141592f / 180.f);

    // Both pictures are one pixel stretched over the box, on the bottom layer.
    const auto sprites = ability->getComponents<SpriteRenderComponent>();
    for (const auto& sprite : *sprites)
    {
        EXPECT_EQ(sprite->getSprite().getPosition(), sf::Vector2f(0.f, -0.5f));
        EXPECT_EQ(sprite->getSprite().getTextureRect(), sf::IntRect(0, 0, 1, 1));
        EXPECT_EQ(world.spriteManager().getLayer(sprite.get()), "Background");
    }
}

// The burst comes in the update in which the fuse timer reaches 0 or passes it,
// exactly 0 included; removal once it reaches -1. A fuse of 0 never bursts.
TEST(AbilityInstanceComponent, BurstAndRemovalTiming)
{
    struct Case
    {
        float fuse;
        float dt;
        int burst_update;  // 1-based; 0 for none
        int marked_update; // 1-based
    };
    const Case cases[] = {
        {0.5f, 0.25f, 2, 6}, // Timer 0.25, 0 (burst), -0.25, -0.5, -0.75, -1 (marked)
        {0.5f, 0.3f, 2, 5},  // 0.2, -0.1 (burst), -0.4, -0.7, -1.0 (marked)
        {0.5f, 2.f, 1, 1},   // Burst and removal in one long frame
        {0.f, 0.25f, 0, 4},  // Never fusing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("fuse " + std::to_string(c.fuse) + ", dt " + std::to_string(c.dt));
        GameplayWorld world;
        CharacterStats stats = castStats(0.f, {500.f, 0.f});
        stats.fuse = c.fuse;
        auto ability = castAt(world, sf::Vector2f(), stats);
        int burst_update = 0;
        int marked_update = 0;
        for (int update = 1; update <= 8 && marked_update == 0; ++update)
        {
            instanceOf(*ability).update(c.dt);
            const std::size_t projectiles = world.objectsOf("Projectile").size();
            if (projectiles > 0 && burst_update == 0)
                burst_update = update;
            EXPECT_EQ(projectiles, burst_update == 0 ? 0u : 3u);
            if (ability->isMarkedForDelete())
                marked_update = update;
        }
        EXPECT_EQ(burst_update, c.burst_update);
        EXPECT_EQ(marked_update, c.marked_update);
    }
}

// The three projectiles start at the cast's position and leave along the aim turned
// by minus, zero and plus spread / 40 degrees.
TEST(AbilityInstanceComponent, ProjectileFan)
{
    struct Case
    {
        sf::Vector2f aim;
        float spread;
    };
    for (const Case& c :
         {Case{{500.f, 0.f}, 90.f}, Case{{0.f, -300.f}, 40.f}, Case{{-200.f, 200.f}, 140.f}})
    {
        SCOPED_TRACE("spread " + std::to_string(c.spread));
        GameplayWorld world;
        CharacterStats stats = castStats(0.f, c.aim);
        stats.spread = c.spread;
        auto ability = castAt(world, sf::Vector2f(70.f, 80.f), stats);
        instanceOf(*ability).update(stats.fuse);

        std::vector<float> angles;
        for (const auto& projectile : world.objectsOf("Projectile"))
        {
            EXPECT_EQ(projectile->getPosition(), sf::Vector2f(70.f, 80.f));
            const float radians =
                projectile->getComponent<RigidBodyComponent>()->getBody()->GetAngle();
            angles.push_back(radians * 180.f / 3.141592f - VectorAlgebra2D::angle(c.aim));
        }
        std::sort(angles.begin(), angles.end());
        ASSERT_EQ(angles.size(), 3u);
        EXPECT_NEAR(angles[0], -c.spread / 40.f, 1e-3f);
        EXPECT_NEAR(angles[1], 0.f, 1e-3f);
        EXPECT_NEAR(angles[2], c.spread / 40.f, 1e-3f);
    }
}

// Contact begin and end as the physics manager reports them, then the burst.
TEST(AbilityInstanceComponent, TargetsOfAnotherTeamAreDamagedOnceAtTheBurst)
{
    enum Touch
    {
        Enter,
        Exit
    };
    struct Case
    {
        const char* name;
        int team;
        std::vector<Touch> touches;
        float health_after;
    };
    const Case cases[] = {
        {"enemy enters", 1, {Enter}, 0.3f},
        {"other enemy team", 2, {Enter}, 0.3f},
        {"own team", 0, {Enter}, 1.f},
        {"enters and leaves", 1, {Enter, Exit}, 1.f},
        {"enters, leaves, enters", 1, {Enter, Exit, Enter}, 0.3f},
        {"never touches", 1, {}, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameplayWorld world;
        TestCharacter target = world.makeCharacter(sf::Vector2f(100.f, 0.f), c.team, false);
        auto ability = castAt(world, sf::Vector2f(), castStats(0.f, {500.f, 0.f}));
        for (Touch touch : c.touches)
        {
            ColliderComponent& own = colliderOf(*ability);
            ColliderComponent& other = colliderOf(*target.object);
            if (touch == Enter)
                own.onCollisionEnter(other);
            else
                own.onCollisionExit(other);
        }
        EXPECT_FLOAT_EQ(target.stats->getHealth(), 1.f); // Nothing before the burst
        instanceOf(*ability).update(0.7f);
        EXPECT_NEAR(target.stats->getHealth(), c.health_after, 1e-6f);
        instanceOf(*ability).update(0.1f); // The list was emptied at the burst
        EXPECT_NEAR(target.stats->getHealth(), c.health_after, 1e-6f);
    }
}

TEST(AbilityInstanceComponent, GoneTargetsAndObjectsWithoutStatsAreSkipped)
{
    GameplayWorld world;
    // Out of the box, so that the world step below adds no contacts of its own.
    TestCharacter gone = world.makeCharacter(sf::Vector2f(100.f, 300.f), 1, false);
    TestCharacter stays = world.makeCharacter(sf::Vector2f(200.f, 300.f), 1, false);
    auto ability = castAt(world, sf::Vector2f(), castStats(0.f, {500.f, 0.f}));
    auto projectile = GameObjectFactory::getInstance()->createProjectile(
        sf::Vector2f(50.f, 0.f), "../assets/projectile.png", sf::IntRect(0, 0, 120, 64), "Still",
        sf::Vector2f(1.f, 0.f));

    ColliderComponent& own = colliderOf(*ability);
    own.onCollisionEnter(colliderOf(*gone.object));
    own.onCollisionEnter(colliderOf(*stays.object));
    own.onCollisionEnter(colliderOf(*projectile));

    gone.object->markForDelete();
    gone = TestCharacter();
    world.step(0.f); // Removes the marked character

    instanceOf(*ability).update(0.7f);
    EXPECT_NEAR(stays.stats->getHealth(), 0.3f, 1e-6f);
}

// Team 0 casts in cyan; every other team in orange.
TEST(GameObjectFactory, AbilityPictureFollowsTheTeam)
{
    for (float team : {0.f, 1.f, 2.f})
    {
        SCOPED_TRACE(team);
        GameplayWorld world;
        auto ability = castAt(world, sf::Vector2f(), castStats(team, {500.f, 0.f}));
        const auto sprites = ability->getComponents<SpriteRenderComponent>();
        const sf::Texture* texture = sprites->front()->getSprite().getTexture();
        ASSERT_TRUE(texture) << "the ability pictures must load from ../assets/";
        const sf::Color colour = texture->copyToImage().getPixel(0, 0);
        if (team == 0.f)
            EXPECT_GT(colour.b, colour.r);
        else
            EXPECT_GT(colour.r, colour.b);
    }
}

// The fuse picture shows until the burst, the after-effect picture from then on, also
// when the burst found nobody.
TEST(AbilityInstanceComponent, PicturesSwitchAtTheBurst)
{
    GameplayWorld world(true);
    auto ability = castAt(world, sf::Vector2f(50.f, 100.f), castStats(1.f, {500.f, 0.f}));
    const auto sprites = ability->getComponents<SpriteRenderComponent>();
    SpriteRenderComponent& warmup = *sprites->front();
    SpriteRenderComponent& after_effect = *sprites->back();
    const int row = 100; // The box's middle; it reaches past the window's right edge

    instanceOf(*ability).update(0.35f);
    EXPECT_EQ(world.litPixelsInRow(warmup, row), 350);
    EXPECT_EQ(world.litPixelsInRow(after_effect, row), 0);
    instanceOf(*ability).update(0.35f);
    EXPECT_EQ(world.objectsOf("Projectile").size(), 3u);
    EXPECT_EQ(world.litPixelsInRow(warmup, row), 0);
    EXPECT_EQ(world.litPixelsInRow(after_effect, row), 350);
}
