/*
 * Drives RigidBodyComponent and ColliderComponent against the program-wide Box2D world, using
 * makeBox to build objects as the game does. It checks where and how a body starts, the create and
 * remove events on the event bus, and how sync copies the body's placement back and queues debug
 * overlay shapes. It also checks that addVelocity scales by friction, that teardown happens once
 * in either component order, and how collider handlers are dispatched. Bodies sit far from the
 * origin, and each test releases what it made so the shared world's body count can serve as the
 * measure.
 */
#include "diagnosticcapture.h"
#include "eventbus.h"
#include "physicstestobjects.h"
#include "rigidbodycreateevent.h"
#include "rigidbodyremoveevent.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

namespace
{

// The shared world's body count is how these tests see whether a body was created or destroyed.
int worldBodies()
{
    return PhysicsManager::getWorld()->GetBodyCount();
}

} // namespace

TEST(RigidBodyComponent, BodyStartsAtTheOwnersPositionInMetresUnturned)
{
    struct Case
    {
        sf::Vector2f pixels;
        b2Vec2 metres;
    };
    // Products with the stored reciprocal, not quotients by 30.
    const Case cases[] = {{{30, 60}, {1.0f, 2.0f}}, {{300, 150}, {10.000001f, 5.0000005f}}};
    for (const Case& c : cases)
    {
        auto object = std::make_shared<GameObject>("body");
        object->setPosition(c.pixels);
        // The owner is turned 45 degrees, yet the body is expected to start at angle 0.
        object->setRotation(45);
        auto component = std::make_shared<RigidBodyComponent>(object, b2_kinematicBody, true);
        const b2Body* body = component->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetPosition().x, c.metres.x);
        EXPECT_EQ(body->GetPosition().y, c.metres.y);
        EXPECT_EQ(body->GetAngle(), 0.0f);
        EXPECT_EQ(body->GetType(), b2_kinematicBody);
        EXPECT_TRUE(body->IsFixedRotation());
        // Bodies are expected to be fixed-rotation with a linear damping of 10.
        EXPECT_EQ(body->GetLinearDamping(), 10.0f);
        EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
        // init on a component whose body already exists still reports success.
        EXPECT_TRUE(component->init());
    }
}

TEST(RigidBodyComponent, AnnouncesItselfAndItsRemovalAfterTheBodyIsGone)
{
    EventBus& bus = EventBus::getInstance();
    const RigidBodyComponent* created = nullptr;
    const RigidBodyComponent* removed = nullptr;
    int bodies_at_removal = -1;
    // Both listeners capture locals by reference and must be removed before the test returns.
    const unsigned long create_id = bus.addListener(
        RigidBodyCreateEvent::eventType, [&](std::shared_ptr<IEvent> event)
        { created = &std::static_pointer_cast<RigidBodyCreateEvent>(event)->getData(); });
    const unsigned long remove_id =
        bus.addListener(RigidBodyRemoveEvent::eventType,
                        [&](std::shared_ptr<IEvent> event)
                        {
                            removed =
                                &std::static_pointer_cast<RigidBodyRemoveEvent>(event)->getData();
                            // Counting bodies inside the remove handler shows whether the body was
                            // already gone when the event fired.
                            bodies_at_removal = worldBodies();
                        });

    const int bodies_before = worldBodies();
    PhysicsObject made = makeBox("announced", sf::Vector2f(-6000, 0));
    const RigidBodyComponent* address = made.rigid_body.get();
    EXPECT_EQ(created, address);
    EXPECT_EQ(removed, nullptr);

    // Assigning an empty PhysicsObject drops the last owners of the object and its components,
    // which destroys them here.
    made = PhysicsObject();
    EXPECT_EQ(removed, address);
    // The count equals the count before creation, so the body is destroyed before the removal is
    // announced.
    EXPECT_EQ(bodies_at_removal, bodies_before);

    // Captures the diagnostics written while the two listeners are removed.
    DiagnosticCapture capture;
    bus.removeListener(create_id);
    bus.removeListener(remove_id);
}

TEST(RigidBodyComponent, SyncCopiesPlacementBackAndQueuesTheOverlayEvenWhenOff)
{
    // Empties whatever earlier tests left in the shared overlay queue, so only this sync's items
    // are counted.
    clearOverlay();
    DebugDraw* overlay = DebugDraw::getInstance();
    overlay->setEnabled(false);

    PhysicsObject made = makeBox("synced", sf::Vector2f(0, 0), 15, false, b2_kinematicBody);
    // Places the body at (1, 2) m, turned a quarter turn; sync should give 30, 60 px and 90
    // degrees.
    made.rigid_body->getBody()->SetTransform(b2Vec2(1.0f, 2.0f), b2_pi / 2);
    made.rigid_body->sync(1.0f / 60.0f);
    EXPECT_EQ(made.object->getPosition(), sf::Vector2f(30, 60));
    EXPECT_EQ(made.object->getRotation(), 90.0f);

    // Outline, bounding box, then the transform's red and green lines.
    const auto& items = overlay->getDrawables();
    ASSERT_EQ(items.size(), 4u);
    const auto* outline = dynamic_cast<const sf::ConvexShape*>(items[0].get());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getPosition(), sf::Vector2f(30, 60));
    EXPECT_EQ(outline->getRotation(), 90.0f);
    EXPECT_EQ(outline->getFillColor(), sf::Color(0, 255, 0, 80));
    const auto* box = dynamic_cast<const sf::ConvexShape*>(items[1].get());
    ASSERT_NE(box, nullptr);
    // The broad-phase box of a 30-pixel square, a little larger than the square.
    EXPECT_LT(box->getPoint(0).x, 15.0f);
    EXPECT_GT(box->getPoint(0).x, 14.0f);
    EXPECT_GT(box->getPoint(2).y, 75.0f);
    EXPECT_LT(box->getPoint(2).y, 76.0f);
    EXPECT_EQ(box->getOutlineColor(), sf::Color::Green);
    EXPECT_NE(dynamic_cast<const sf::VertexArray*>(items[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const sf::VertexArray*>(items[3].get()), nullptr);

    // Leaves the overlay empty and switched on for later tests.
    clearOverlay();
    overlay->setEnabled(true);
}

TEST(RigidBodyComponent, AddVelocityAddsThenScalesByTheFixturesFriction)
{
    PhysicsObject made = makeBox("pushed", sf::Vector2f(-6000, 300));
    // 30 px becomes 1 m/s, and scaling by the fixture friction of 0.95 gives 0.95.
    made.rigid_body->addVelocity(sf::Vector2f(30, 0));
    EXPECT_EQ(made.rigid_body->getBody()->GetLinearVelocity().x, 0.95f);
    EXPECT_EQ(made.rigid_body->getBody()->GetLinearVelocity().y, 0.0f);
    made.rigid_body->addVelocity(sf::Vector2f(30, 0));
    // The second push adds 1 to 0.95 and scales again: 1.95 * 0.95 = 1.8525.
    EXPECT_EQ(made.rigid_body->getBody()->GetLinearVelocity().x, (0.95f + 1.0f) * 0.95f);
    EXPECT_FLOAT_EQ(made.rigid_body->getBody()->GetLinearVelocity().x, 1.8525f);
}

// Either component may die first; the fixture and the body go exactly once, and a
// contact ended by the death runs no exit handler on either side.
TEST(RigidBodyComponent, DestroyingAnObjectDestroysFixtureAndBodyOnceInEitherOrder)
{
    // Runs once with the rigid body added to the object first and once with the collider first.
    for (bool collider_first : {false, true})
    {
        SCOPED_TRACE(collider_first);
        // A local manager steps the shared world so that the two overlapping boxes get a contact.
        PhysicsManager physics;
        physics.init();
        ContactLog log;
        PhysicsObject other = makeBox("other", sf::Vector2f(-6000, 600));
        other.collider->addCollisionExitListener(log.handler("exit-other"));
        const int bodies_before = worldBodies();

        std::weak_ptr<ColliderComponent> collider;
        {
            // Centres 10 px apart with half sizes of 15 px, so the boxes overlap by 20 px.
            PhysicsObject dying = makeBox("dying", sf::Vector2f(-5990, 600), 15, collider_first);
            dying.collider->addCollisionExitListener(log.handler("exit-dying"));
            collider = dying.collider;
            physics.update(1.0f / 60.0f);
            ASSERT_NE(other.rigid_body->getBody()->GetContactList(), nullptr);
            // Dropping the test's references leaves the object holding the last ones, so both
            // components die with it at the end of the block.
            dying.rigid_body.reset();
            dying.collider.reset();
        }
        EXPECT_TRUE(collider.expired());
        EXPECT_EQ(worldBodies(), bodies_before);
        EXPECT_EQ(other.rigid_body->getBody()->GetContactList(), nullptr);
        // The contact ended by the destruction must not call either exit handler.
        EXPECT_TRUE(log.take().empty());
        physics.shutdown();
        // Empties anything the pass queued on the shared overlay.
        clearOverlay();
    }
}

TEST(RigidBodyComponent, AColliderOutlivingItsBodyForgetsTheFixture)
{
    // The collider is kept elsewhere while its object and body go.
    PhysicsObject made = makeBox("kept", sf::Vector2f(-6000, 900));
    // This second owner keeps the collider alive after the object and body are gone.
    std::shared_ptr<ColliderComponent> collider = made.collider;
    ASSERT_NE(collider->getFixture(), nullptr);
    made = PhysicsObject();
    EXPECT_EQ(collider->getFixture(), nullptr);
    collider.reset();

    // The rigid body goes while its object lives (it was never added to it).
    auto object = std::make_shared<GameObject>("owner");
    // The false flag and never adding the component to the object make the reset below its last
    // release.
    auto rigid_body = std::make_shared<RigidBodyComponent>(object, b2_dynamicBody, false);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef def;
    def.shape = &shape;
    collider = std::make_shared<ColliderComponent>(object, rigid_body, def);
    object->addComponent(collider);
    const int bodies = worldBodies();
    // Releasing the only owner destroys the body while the object and collider live on.
    rigid_body.reset();
    EXPECT_EQ(worldBodies(), bodies - 1);
    EXPECT_EQ(collider->getFixture(), nullptr);
}

TEST(ColliderComponent, IsItsFixturesUserDataAndCallsHandlersInRegistrationOrder)
{
    PhysicsObject a = makeBox("a", sf::Vector2f(-6000, 1200));
    PhysicsObject b = makeBox("b", sf::Vector2f(-6000, 1500));
    // The fixture's user data holds the collider's address, which is how a fixture leads back to
    // its component.
    EXPECT_EQ(a.collider->getFixture()->GetUserData().pointer,
              reinterpret_cast<uintptr_t>(a.collider.get()));
    EXPECT_EQ(a.collider->getFixture()->GetBody(), a.rigid_body->getBody());
    EXPECT_EQ(a.collider->getFixture()->GetFriction(), 0.95f);

    ContactLog log;
    a.collider->addCollisionEnterListener(log.handler("h1"));
    // A handler appended while the handlers run is called in the same pass.
    a.collider->addCollisionEnterListener([&](ColliderComponent& self, ColliderComponent&)
                                          { self.addCollisionEnterListener(log.handler("late")); });
    a.collider->addCollisionEnterListener(log.handler("h2"));
    a.collider->addCollisionExitListener(log.handler("x1"));
    a.collider->addCollisionExitListener(log.handler("x2"));

    a.collider->onCollisionEnter(*b.collider);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"h1:a,b", "h2:a,b", "late:a,b"}));
    a.collider->onCollisionExit(*b.collider);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"x1:a,b", "x2:a,b"}));
    // Handlers belong to the collider they were added to, so b, which has none, logs nothing.
    b.collider->onCollisionEnter(*a.collider);
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(a.collider->init());
}
