#include "gameplayworld.h"

#include "diagnosticcapture.h"

#include <gtest/gtest.h>

namespace
{

const sf::IntRect projectile_rect(0, 0, 120, 64);

std::shared_ptr<GameObject> makeProjectile(sf::Vector2f position, sf::Vector2f velocity,
                                           const std::string& input = "BasicMove",
                                           const std::string& path = "../assets/projectile.png")
{
    return GameObjectFactory::getInstance()->createProjectile(position, path, projectile_rect,
                                                              input, velocity);
}

// The body's velocity in pixels per second.
sf::Vector2f velocityOf(const GameObject& object)
{
    const b2Vec2 v = object.getComponent<RigidBodyComponent>()->getBody()->GetLinearVelocity();
    return sf::Vector2f(v.x, v.y) * PhysicsManager::PIXELS_PER_METER;
}

std::size_t registered()
{
    auto registry = ProjectileMoveComponent::getRegistry();
    return registry ? registry->size() : 0u;
}

} // namespace

TEST(GameObjectFactory, ProjectileArchetype)
{
    GameplayWorld world;
    const std::size_t before = registered();
    auto projectile = makeProjectile(sf::Vector2f(100.f, 50.f), sf::Vector2f(0.f, -300.f));
    ASSERT_TRUE(projectile);
    EXPECT_EQ(projectile->get_id().rfind("Projectile", 0), 0u);
    EXPECT_TRUE(world.contains(projectile));
    EXPECT_EQ(componentKinds(*projectile),
              (std::vector<std::string>{"collider", "body", "sprite", "projectile"}));
    EXPECT_EQ(registered(), before + 1);

    // The picture turns about its point (84, 32), which stands on the position.
    auto sprite = projectile->getComponent<SpriteRenderComponent>();
    EXPECT_EQ(sprite->getSprite().getPosition(), sf::Vector2f(-84.f, -32.f));
    EXPECT_EQ(world.spriteManager().getLayer(sprite.get()), "Actors");

    const b2Fixture& fixture = *projectile->getComponent<ColliderComponent>()->getFixture();
    EXPECT_TRUE(fixture.IsSensor());
    const sf::FloatRect box = fixtureBox(fixture);
    EXPECT_NEAR(box.left, -19.f, 1e-4f);
    EXPECT_NEAR(box.width, 38.f, 1e-4f);
    EXPECT_NEAR(box.top, -19.f, 1e-4f);
    EXPECT_NEAR(box.height, 38.f, 1e-4f);

    b2Body* body = projectile->getComponent<RigidBodyComponent>()->getBody();
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FALSE(body->IsFixedRotation());
    EXPECT_FLOAT_EQ(body->GetAngle(), -90.f * 3.141592f / 180.f);

    // Flies toward position + velocity: the first push is the whole remaining vector.
    projectile->getComponent<ProjectileMoveComponent>()->update(0.016f);
    const sf::Vector2f v = velocityOf(*projectile);
    EXPECT_NEAR(v.x, 0.f, 1e-3f);
    EXPECT_NEAR(v.y, -300.f * 0.95f, 1e-2f);
}

// Within 20 pixels (inclusive) the projectile is marked instead of pushed; the push
// is the remaining vector whatever the frame time.
TEST(ProjectileMoveComponent, ArrivalAndPush)
{
    struct Case
    {
        float distance;
        float dt;
        bool arrived;
    };
    const Case cases[] = {{20.f, 0.016f, true},
                          {10.f, 0.016f, true},
                          {21.f, 0.016f, false},
                          {21.f, 0.001f, false},
                          {21.f, 1.f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.distance) + " px, dt " + std::to_string(c.dt));
        GameplayWorld world;
        auto projectile = makeProjectile(sf::Vector2f(0.f, 0.f), sf::Vector2f(c.distance, 0.f));
        projectile->getComponent<ProjectileMoveComponent>()->update(c.dt);
        EXPECT_EQ(projectile->isMarkedForDelete(), c.arrived);
        EXPECT_NEAR(velocityOf(*projectile).x, c.arrived ? 0.f : c.distance * 0.95f, 1e-3f);
    }
}

TEST(ProjectileMoveComponent, FliesToItsEndPointAndIsRemovedThere)
{
    GameplayWorld world;
    const sf::Vector2f start(100.f, 100.f);
    const sf::Vector2f velocity(300.f, -400.f);
    // Held here, so its last position can be read once the manager has let it go.
    std::shared_ptr<GameObject> projectile = makeProjectile(start, velocity);
    float time = 0.f;
    while (world.contains(projectile) && time < 5.f)
    {
        world.step();
        time += GameplayWorld::frame;
    }
    EXPECT_FALSE(world.contains(projectile));
    EXPECT_LE(VectorAlgebra2D::length(start + velocity - projectile->getPosition()), 20.f);
    EXPECT_GT(VectorAlgebra2D::length(start + velocity - projectile->getPosition()), 0.f);
    // The list keeps every motion component made, object or not.
    const auto registry = ProjectileMoveComponent::getRegistry();
    projectile.reset();
    EXPECT_TRUE(registry->back()->getGameObject() == nullptr);
}

// Only the exact input "BasicMove" moves: anything else stands still and is never removed.
TEST(GameObjectFactory, ProjectileWithoutMotion)
{
    for (const std::string input : {"basicmove", "BasicMove ", "", "Homing"})
    {
        SCOPED_TRACE("input '" + input + "'");
        GameplayWorld world;
        const std::size_t before = registered();
        auto projectile = makeProjectile(sf::Vector2f(10.f, 20.f), sf::Vector2f(500.f, 0.f), input);
        EXPECT_EQ(componentKinds(*projectile),
                  (std::vector<std::string>{"collider", "body", "sprite"}));
        EXPECT_EQ(registered(), before);
        world.run(1.f);
        EXPECT_TRUE(world.contains(projectile));
        EXPECT_EQ(projectile->getPosition(), sf::Vector2f(10.f, 20.f));
    }
}

// A picture that does not load stops the object's init() before the motion component:
// the offset is then taken as a world point.
TEST(GameObjectFactory, ProjectileWithMissingPictureFliesToItsRawOffset)
{
    GameplayWorld world;
    DiagnosticCapture capture;
    auto projectile = makeProjectile(sf::Vector2f(100.f, 0.f), sf::Vector2f(0.f, 50.f), "BasicMove",
                                     "../assets/no-such-projectile.png");
    EXPECT_NE(capture.errors().find("Could not load texture from ../assets/no-such-projectile.png"),
              std::string::npos);
    projectile->getComponent<ProjectileMoveComponent>()->update(0.016f);
    const sf::Vector2f v = velocityOf(*projectile);
    EXPECT_NEAR(v.x, -100.f * 0.95f, 1e-2f);
    EXPECT_NEAR(v.y, 50.f * 0.95f, 1e-2f);
}
