#include "gameplayworld.h"

#include <gtest/gtest.h>

// Regeneration comes first, then the death test: a character at exactly 0 health
// lives on, one below 0 after regenerating dies.
TEST(CharacterStatsComponent, RegenerationThenDeathTest)
{
    struct Case
    {
        float damage; // Taken from full health before the update
        float dt;
        float health_after;
        bool dies;
    };
    const Case cases[] = {
        {0.f, 0.5f, 1.f, false},      // At the maximum: nothing to regenerate
        {0.01f, 1.f, 1.f, false},     // Never lifted above the maximum
        {0.5f, 1.f, 0.55f, false},    // 1/20 per second
        {1.f, 0.1f, 0.005f, false},   // Exactly 0: regenerates to dt / 20 and lives
        {1.5f, 0.1f, -0.495f, true},  // Still below 0 after regenerating
        {1.01f, 0.1f, -0.005f, true}, // Just short of 0 after regenerating
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("damage " + std::to_string(c.damage));
        GameplayWorld world;
        TestCharacter character = world.makeCharacter(sf::Vector2f(40.f, 50.f), 1, false);
        character.stats->takeDamage(c.damage);
        character.stats->update(c.dt);
        EXPECT_NEAR(character.stats->getHealth(), c.health_after, 1e-5f);
        EXPECT_EQ(character.object->isMarkedForDelete(), c.dies);
        EXPECT_EQ(world.objectsOf("Item").size(), c.dies ? 1u : 0u);
    }
}

TEST(CharacterStatsComponent, DeathDropsOnePickUpWithTheBonusWhereTheCharacterStood)
{
    GameplayWorld world;
    TestCharacter character = world.makeCharacter(sf::Vector2f(40.f, 50.f), 1, false);
    CharacterStats bonus(true);
    bonus.projectile_speed = -120.f;
    bonus.fuse = 0.25f;
    character.stats->setStats(bonus);
    character.stats->takeDamage(5.f); // Far below 0 is fine
    world.step();

    EXPECT_FALSE(world.contains(character.object));
    const auto items = world.objectsOf("Item");
    ASSERT_EQ(items.size(), 1u);
    // Where the body put the character (pixels to metres and back).
    EXPECT_NEAR(items[0]->getPosition().x, 40.f, 1e-3f);
    EXPECT_NEAR(items[0]->getPosition().y, 50.f, 1e-3f);
    const CharacterStats load = items[0]->getComponent<Itemcomponent>()->getStats();
    EXPECT_FLOAT_EQ(load.projectile_speed, -120.f);
    EXPECT_FLOAT_EQ(load.fuse, 0.25f);
}

TEST(CharacterStatsComponent, TeamAndBonus)
{
    GameplayWorld world;
    TestCharacter character = world.makeCharacter(sf::Vector2f(), 1, false);
    EXPECT_EQ(character.stats->getTeam(), 1);
    EXPECT_FLOAT_EQ(character.stats->getStats().team, 1.f);
    EXPECT_FLOAT_EQ(character.stats->getStats().damage, 0.f);

    CharacterStats bonus(false);
    character.stats->setStats(bonus);
    EXPECT_FLOAT_EQ(character.stats->getStats().damage, 0.7f);
    EXPECT_FLOAT_EQ(character.stats->getStats().team, 0.f); // Replaced whole
}

TEST(Itemcomponent, ReadyAfterAFifthOfASecondGoneAfterEightSeconds)
{
    auto object = std::make_shared<GameObject>("Item");
    Itemcomponent item(object, CharacterStats(true));
    EXPECT_TRUE(item.init());
    EXPECT_FALSE(item.isReady());
    item.setTimer(0.2f);
    EXPECT_FALSE(item.isReady()); // Strictly more than 0.2 s
    item.update(0.001f);
    EXPECT_TRUE(item.isReady());

    item.setTimer(0.f);
    item.update(8.f);
    EXPECT_FALSE(object->isMarkedForDelete()); // Exactly 8 s: still there
    item.update(0.001f);
    EXPECT_TRUE(object->isMarkedForDelete());

    item.setTimer(-10000.f);
    EXPECT_FALSE(item.isReady());
}

TEST(GameObjectFactory, ItemArchetype)
{
    GameplayWorld world;
    CharacterStats load(true);
    load.damage = 0.25f;
    GameObjectFactory::getInstance()->createItem(
        sf::Vector2f(100.f, 200.f), "../assets/strongsmall.png", sf::IntRect(0, 0, 64, 64), load);
    const auto items = world.objectsOf("Item");
    ASSERT_EQ(items.size(), 1u);
    const GameObject& item = *items[0];
    EXPECT_EQ(componentKinds(item),
              (std::vector<std::string>{"sprite", "item", "collider", "body"}));
    EXPECT_EQ(item.getPosition(), sf::Vector2f(100.f, 200.f));

    // The picture's bottom centre stands on the position; the sensor covers the picture.
    auto sprite = item.getComponent<SpriteRenderComponent>();
    EXPECT_EQ(sprite->getSprite().getPosition(), sf::Vector2f(-32.f, -64.f));
    EXPECT_EQ(world.spriteManager().getLayer(sprite.get()), "Environment");
    const b2Fixture& fixture = *item.getComponent<ColliderComponent>()->getFixture();
    EXPECT_TRUE(fixture.IsSensor());
    const sf::FloatRect box = fixtureBox(fixture);
    EXPECT_NEAR(box.left, -32.f, 1e-4f);
    EXPECT_NEAR(box.top, -64.f, 1e-4f);
    EXPECT_NEAR(box.width, 64.f, 1e-4f);
    EXPECT_NEAR(box.height, 64.f, 1e-4f);
    b2Body* body = item.getComponent<RigidBodyComponent>()->getBody();
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FLOAT_EQ(item.getComponent<Itemcomponent>()->getStats().damage, 0.25f);
}

// The pick-up acts when a contact begins: too early gives nothing, and of two characters
// that begin touching it in the same step only the first takes it.
TEST(GameObjectFactory, PickUpGoesToTheFirstReadyToucherOnly)
{
    GameplayWorld world;
    // Away from the pick-up, so that only the contacts reported below count.
    TestCharacter first = world.makeCharacter(sf::Vector2f(300.f, 0.f), 0, false);
    TestCharacter second = world.makeCharacter(sf::Vector2f(600.f, 0.f), 1, false);
    CharacterStats load(true);
    load.damage = -0.25f;
    GameObjectFactory::getInstance()->createItem(sf::Vector2f(), "../assets/strongsmall.png",
                                                 sf::IntRect(0, 0, 64, 64), load);
    auto item = world.objectsOf("Item").front();
    ColliderComponent& item_collider = *item->getComponent<ColliderComponent>();

    item_collider.onCollisionEnter(*first.object->getComponent<ColliderComponent>());
    EXPECT_FLOAT_EQ(first.stats->getStats().damage, 0.f); // Not ready yet
    EXPECT_FALSE(item->isMarkedForDelete());

    item->getComponent<Itemcomponent>()->update(0.25f);
    item_collider.onCollisionEnter(*first.object->getComponent<ColliderComponent>());
    item_collider.onCollisionEnter(*second.object->getComponent<ColliderComponent>());
    EXPECT_FLOAT_EQ(first.stats->getStats().damage, -0.25f);
    EXPECT_FLOAT_EQ(second.stats->getStats().damage, 0.f);
    EXPECT_TRUE(item->isMarkedForDelete());
    EXPECT_FALSE(item->getComponent<Itemcomponent>()->isReady());
}

// The bar is the health's share of 100 pixels, 10 high, under the feet; rescaled in
// every update, the update of death included.
TEST(CharacterStatsComponent, HealthBarFollowsTheHealth)
{
    GameplayWorld world(true);
    TestCharacter character = world.makeCharacter(sf::Vector2f(200.f, 100.f), 1, false);
    SpriteRenderComponent& bar = *character.health_bar;
    const int row = 115; // The bar spans 10 to 20 pixels below the feet

    character.stats->update(0.f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 100);
    character.stats->takeDamage(0.5f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 100); // Not before the next update
    character.stats->update(0.f);
    EXPECT_EQ(world.litPixelsInRow(bar, row), 50);
    character.stats->takeDamage(0.75f);
    character.stats->update(0.f);
    ASSERT_TRUE(character.object->isMarkedForDelete());
    // A marked object draws nothing, so the scale itself shows the rescaling on death:
    // a health of -0.25 gives a bar -25 pixels wide.
    EXPECT_EQ(bar.getLocalTransform().transformPoint(1.f, 1.f), sf::Vector2f(-25.f, 10.f));
}
