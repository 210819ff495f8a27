/*
 * Tests the program-wide game object factory, mostly inside a GameplayWorld, which builds the
 * managers and physics and hands the factory its sprite manager until it is destroyed. Fixture
 * geometry is read back in pixels through fixtureBox, and DiagnosticCapture collects the error
 * lines and assertions raised while it is alive. The cases cover id numbering, the shape and
 * material of box fixtures, boxes without area, texture placement and layer, and what happens when
 * a picture or the sprite manager is missing.
 */
#include "gameplayworld.h"

#include "diagnosticcapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The running number at the end of an id.
int idNumber(const GameObject& object, const std::string& archetype)
{
    // The id must start with the archetype name; the rest is read as a number, so "Character7"
    // with "Character" gives 7.
    const std::string id = object.get_id();
    EXPECT_EQ(id.compare(0, archetype.size(), archetype), 0) << id;
    return std::stoi(id.substr(archetype.size()));
}

} // namespace

TEST(GameObjectFactory, IdsCountOnAcrossObjectsAndMatches)
{
    // Declared outside the first world so its number outlives that world and can be compared with
    // an id made in the next.
    int first = 0;
    {
        GameplayWorld world;
        GameObjectFactory& factory = *GameObjectFactory::getInstance();
        auto a = factory.createGameObject(sf::Vector2f(1.f, 2.f), "Texture");
        // A different archetype still takes the next number, so one counter serves every
        // archetype.
        auto b = factory.createGameObject(sf::Vector2f(), "Character");
        first = idNumber(*a, "Texture");
        EXPECT_EQ(idNumber(*b, "Character"), first + 1);
        EXPECT_EQ(a->getPosition(), sf::Vector2f(1.f, 2.f));
        // The state's manager stored it when the creation event went out.
        EXPECT_TRUE(world.contains(a));
    }
    // A new match: the numbering goes on.
    GameplayWorld world;
    auto c = GameObjectFactory::getInstance()->createGameObject(sf::Vector2f(), "Item");
    // Two ids after the first even though the first world is gone, so the counter belongs to the
    // factory, not to the world.
    EXPECT_EQ(idNumber(*c, "Item"), first + 2);
}

TEST(GameObjectFactory, BoxColliderCoversItsRectangleInTheBodyFrame)
{
    GameplayWorld world;
    GameObjectFactory& factory = *GameObjectFactory::getInstance();
    auto object = factory.createGameObject(sf::Vector2f(300.f, 150.f), "Collider");
    auto body = std::make_shared<RigidBodyComponent>(object, b2_dynamicBody, true);

    // Both fixtures go onto the same body, one solid and one sensor, and must have the same shape.
    for (bool sensor : {false, true})
    {
        auto collider =
            factory.createBoxCollider(sf::IntRect(-12, -14, 25, 25), object, body, sensor);
        const b2Fixture& fixture = *collider->getFixture();
        const b2PolygonShape& shape = static_cast<const b2PolygonShape&>(*fixture.GetShape());
        // 25 x 25 px whose centre is 0.5 px right of and 1.5 px above the origin.
        EXPECT_NEAR(shape.m_centroid.x * 30.f, 0.5f, 1e-4f);
        // The centre is the corner plus half the size: -12 + 12.5 = 0.5 across and -14 + 12.5 =
        // -1.5 down.
        EXPECT_NEAR(shape.m_centroid.y * 30.f, -1.5f, 1e-4f);
        const sf::FloatRect box = fixtureBox(fixture);
        EXPECT_NEAR(box.left, -12.f, 1e-4f);
        EXPECT_NEAR(box.top, -14.f, 1e-4f);
        EXPECT_NEAR(box.width, 25.f, 1e-4f);
        EXPECT_NEAR(box.height, 25.f, 1e-4f);
        // Density and friction are the same for both values of the sensor flag.
        EXPECT_FLOAT_EQ(fixture.GetDensity(), 1.f);
        EXPECT_FLOAT_EQ(fixture.GetFriction(), 0.95f);
        EXPECT_EQ(fixture.IsSensor(), sensor);
    }
    // The caller adds it; the maker does not.
    EXPECT_FALSE(object->getComponent<ColliderComponent>());
}

TEST(GameObjectFactory, BoxWithoutAreaGetsSidesOfOnePixelAndOneLine)
{
    // On a dynamic body, as a character's: Box2D aborts on the mass of a box without area.
    const struct
    {
        sf::IntRect box;
        sf::FloatRect made;
        const char* line; // empty: no line
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 1, 1}, "collider box 0 x 0 px is too small for the physics"},
        {{-1, -2, 0, 25}, {-1, -2, 1, 25}, "collider box 0 x 25 px is too small"},
        {{3, 4, -5, -6}, {3, 4, 1, 1}, "collider box -5 x -6 px is too small"},
        {{-12, -14, 25, 0}, {-12, -14, 25, 1}, "collider box 25 x 0 px is too small"},
        {{0, 0, 1, 1}, {0, 0, 1, 1}, ""},
    };
    GameplayWorld world;
    GameObjectFactory& factory = *GameObjectFactory::getInstance();
    for (const auto& c : cases)
    {
        // A fresh object and body for each case, so the mass and the logged line belong to that
        // case alone; (64, 32) appears in the expected message.
        auto object = factory.createGameObject(sf::Vector2f(64.f, 32.f), "Character");
        auto body = std::make_shared<RigidBodyComponent>(object, b2_dynamicBody, true);
        // Made after the object, so only what the collider maker logs is captured.
        DiagnosticCapture capture;
        auto collider = factory.createBoxCollider(c.box, object, body, false);

        const sf::FloatRect box = fixtureBox(*collider->getFixture());
        EXPECT_NEAR(box.left, c.made.left, 1e-4f) << c.line;
        EXPECT_NEAR(box.top, c.made.top, 1e-4f) << c.line;
        EXPECT_NEAR(box.width, c.made.width, 1e-4f) << c.line;
        EXPECT_NEAR(box.height, c.made.height, 1e-4f) << c.line;
        // A positive mass shows the widened box has area on the dynamic body.
        EXPECT_GT(body->getBody()->GetMass(), 0.f);
        const std::string errors = capture.errors();
        // A box with area must log nothing, so the message checks are skipped.
        if (*c.line == '\0')
        {
            EXPECT_EQ(errors, "");
            continue;
        }
        // Position 0 means the message begins with the id and position; text after the case's line
        // is allowed.
        EXPECT_EQ(errors.find(object->get_id() + " at (64, 32): " + c.line), 0u) << errors;
        // Exactly one newline means exactly one logged line, even when both sides are too small,
        // as in -5 x -6.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST(GameObjectFactory, TextureIsCentredOnItsPositionOnTheTopLayer)
{
    GameplayWorld world;
    GameObjectFactory::getInstance()->createTexture(
        sf::Vector2f(500.f, 400.f), "../assets/gameover.png", sf::IntRect(0, 0, 1920, 1080));
    const auto textures = world.objectsOf("Texture");
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0]->getPosition(), sf::Vector2f(500.f, 400.f));
    auto sprite = textures[0]->getComponent<SpriteRenderComponent>();
    ASSERT_TRUE(sprite);
    // The sprite is offset by half its rectangle, -1920/2 and -1080/2, so the picture's centre
    // sits on the object's position.
    EXPECT_EQ(sprite->getSprite().getPosition(), sf::Vector2f(-960.f, -540.f));
    EXPECT_EQ(sprite->getSprite().getTextureRect(), sf::IntRect(0, 0, 1920, 1080));
    EXPECT_EQ(world.spriteManager().getLayer(sprite.get()), "Occlusion_top");
}

// Trigger and collider boxes span from the object's position by the rectangle's size;
// its left and top are not used.
TEST(GameObjectFactory, StaticBoxesIgnoreTheRectanglesCorner)
{
    struct Case
    {
        bool trigger;
        sf::IntRect box;
    };
    const Case cases[] = {{true, {100, 100, 64, 32}},
                          {true, {0, 0, 64, 32}},
                          {false, {100, 100, 64, 32}},
                          {false, {0, 0, 64, 32}}};
    for (const Case& c : cases)
    {
        // Labels any failure with the kind and the corner's left value of the case.
        SCOPED_TRACE(std::string(c.trigger ? "Trigger" : "Collider") + " at left " +
                     std::to_string(c.box.left));
        // A new world for each case, so objectsOf finds exactly the one object made here.
        GameplayWorld world;
        GameObjectFactory& factory = *GameObjectFactory::getInstance();
        if (c.trigger)
            factory.createTrigger(sf::Vector2f(60.f, 90.f), c.box);
        else
            factory.createCollider(sf::Vector2f(60.f, 90.f), c.box);

        const auto made = world.objectsOf(c.trigger ? "Trigger" : "Collider");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(componentKinds(*made[0]), (std::vector<std::string>{"body", "collider"}));
        b2Body* body = made[0]->getComponent<RigidBodyComponent>()->getBody();
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_TRUE(body->IsFixedRotation());
        // The body stands at the given position, while the fixture box starts at the body's
        // origin.
        EXPECT_NEAR(body->GetPosition().x * 30.f, 60.f, 1e-3f);

        const b2Fixture& fixture = *made[0]->getComponent<ColliderComponent>()->getFixture();
        const sf::FloatRect box = fixtureBox(fixture);
        EXPECT_NEAR(box.left, 0.f, 1e-4f);
        EXPECT_NEAR(box.top, 0.f, 1e-4f);
        EXPECT_NEAR(box.width, 64.f, 1e-4f);
        EXPECT_NEAR(box.height, 32.f, 1e-4f);
        EXPECT_EQ(fixture.IsSensor(), c.trigger);
        // A trigger is a sensor with no density and a friction of 0.2, unlike the solid collider's
        // 1 and 0.95.
        EXPECT_FLOAT_EQ(fixture.GetDensity(), c.trigger ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(fixture.GetFriction(), c.trigger ? 0.2f : 0.95f);
    }
}

TEST(GameObjectFactory, MissingPictureKeepsTheObject)
{
    GameplayWorld world;
    DiagnosticCapture capture;
    GameObjectFactory::getInstance()->createTexture(sf::Vector2f(), "../assets/no-such-picture.png",
                                                    sf::IntRect(0, 0, 10, 10));
    EXPECT_NE(capture.errors().find("Could not load texture from ../assets/no-such-picture.png"),
              std::string::npos);
    // The failed load is logged, but the object is still registered with the manager.
    EXPECT_EQ(world.objectsOf("Texture").size(), 1u);
}

TEST(GameObjectFactory, SpritesNeedASpriteManager)
{
    GameObjectFactory& factory = *GameObjectFactory::getInstance();
    // No world exists here, so the factory is left without a sprite manager.
    factory.setSpriteManager(nullptr);
    // Made directly rather than through the factory, so no manager holds it.
    auto object = std::make_shared<GameObject>("Lonely");

    DiagnosticCapture capture;
    EXPECT_FALSE(factory.createSpriteComponent("../assets/gray.png", object, sf::IntRect()));
    // The missing manager raises exactly one assertion, and the maker returns nothing.
    EXPECT_EQ(capture.assertions().size(), 1u);
}
