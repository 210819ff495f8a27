/*
 * Tests PhysicsManager against the shared Box2D world it exposes statically. Boxes built by
 * makeBox have their rigid bodies listed with the manager through its two bus registrations.
 * update() steps the world, copies each listed body's placement back to its game object, and
 * queues debug-draw items. Contact begin and end reach collider enter and exit handlers, which
 * ContactLog records as "name:self,other". Because the world and the overlay are shared, tests
 * place boxes at coordinates apart from other tests' boxes and clear the overlay around each test.
 * The teardown tests check that a destroyed manager is no longer reached through the world or the
 * bus.
 */
#include "diagnosticcapture.h"
#include "gameobjectmanager.h"
#include "physicstestobjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// One 60 Hz step, used both to advance the world and in the expected-position arithmetic.
const float step_seconds = 1.0f / 60.0f;

ColliderComponent* colliderOf(b2Fixture* fixture)
{
    // The fixture's user data holds the address of the ColliderComponent it was made for.
    return reinterpret_cast<ColliderComponent*>(fixture->GetUserData().pointer);
}

// The world's contact between the two colliders, or null.
b2Contact* contactBetween(const ColliderComponent& a, const ColliderComponent& b)
{
    // Linear walk of every contact in the world; returns the first one that joins the two
    // colliders' fixtures.
    for (b2Contact* c = PhysicsManager::getWorld()->GetContactList(); c; c = c->GetNext())
    {
        const b2Fixture* fa = c->GetFixtureA();
        const b2Fixture* fb = c->GetFixtureB();
        // Both orders are accepted because Box2D chooses which fixture is A.
        if ((fa == a.getFixture() && fb == b.getFixture()) ||
            (fa == b.getFixture() && fb == a.getFixture()))
            return c;
    }
    return nullptr;
}

class PhysicsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before init so the drawable counts checked after a step include only this test's
        // items.
        clearOverlay();
        m_physics.init();
    }
    void TearDown() override
    {
        m_physics.shutdown();
        clearOverlay();
    }

    void step() { m_physics.update(step_seconds); }

    // Maps objects to their rigid body pointers in the given order, for direct comparison with
    // getBodies().
    std::vector<RigidBodyComponent*> listed(std::initializer_list<const PhysicsObject*> objects)
    {
        std::vector<RigidBodyComponent*> result;
        for (const PhysicsObject* o : objects)
            result.push_back(o->rigid_body.get());
        return result;
    }

    PhysicsManager m_physics;
    ContactLog m_log;
};

} // namespace

// Bodies are listed in the order they were created, and each update copies positions back after
// the world steps.
TEST_F(PhysicsManagerTest, StepsTheWorldThenCopiesBodiesBackInAnnouncementOrder)
{
    PhysicsObject first = makeBox("first", sf::Vector2f(-3000, 0));
    PhysicsObject second = makeBox("second", sf::Vector2f(-3000, 300));
    EXPECT_EQ(m_physics.getBodies(), listed({&first, &second}));

    // The world moves the pushed body before its placement is copied back.
    first.rigid_body->getBody()->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    first.rigid_body->getBody()->SetLinearDamping(0.0f);
    step();
    // 3 units per second for one 1/60 s step is 0.05 units; times 30 pixels per unit this is 1.5
    // pixels, giving -2998.5.
    EXPECT_FLOAT_EQ(first.object->getPosition().x, -3000.0f + 3.0f * step_seconds * 30.0f);
    EXPECT_FLOAT_EQ(second.object->getPosition().x, -3000.0f);
    EXPECT_FLOAT_EQ(second.object->getPosition().y, 300.0f);
    // Each synchronised body queued its outline, its box and its two axis lines.
    EXPECT_EQ(DebugDraw::getInstance()->getDrawables().size(), 8u);
}

// Each collider's handlers run in the order they were added. The collider on fixture A runs first
// with the pair as (self, other), then the other collider runs with the pair reversed; exit
// handlers follow the same order.
TEST_F(PhysicsManagerTest, ContactHandlersRunFirstColliderThenSecondWithThePairReversed)
{
    // The contact's first fixture is Box2D's choice; both creation orders are tried so
    // that either collider ends up first in one of them.
    for (bool a_made_first : {true, false})
    {
        SCOPED_TRACE(a_made_first);
        PhysicsObject a, b;
        if (a_made_first)
        {
            a = makeBox("a", sf::Vector2f(2000, 2000));
            b = makeBox("b", sf::Vector2f(2010, 2000));
        }
        else
        {
            b = makeBox("b", sf::Vector2f(2010, 2000));
            a = makeBox("a", sf::Vector2f(2000, 2000));
        }
        a.collider->addCollisionEnterListener(m_log.handler("enter1"));
        a.collider->addCollisionEnterListener(m_log.handler("enter2"));
        b.collider->addCollisionEnterListener(m_log.handler("enter3"));
        a.collider->addCollisionExitListener(m_log.handler("exit1"));
        a.collider->addCollisionExitListener(m_log.handler("exit2"));
        b.collider->addCollisionExitListener(m_log.handler("exit3"));

        step();
        b2Contact* contact = contactBetween(*a.collider, *b.collider);
        ASSERT_NE(contact, nullptr);
        // Finds which collider Box2D put first, since that sets the expected order of the log.
        const bool a_is_first = colliderOf(contact->GetFixtureA()) == a.collider.get();
        const std::vector<std::string> a_calls = {"enter1:a,b", "enter2:a,b"};
        const std::vector<std::string> b_calls = {"enter3:b,a"};
        std::vector<std::string> expected = a_is_first ? a_calls : b_calls;
        const std::vector<std::string>& rest = a_is_first ? b_calls : a_calls;
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(m_log.take(), expected);

        // Far apart: the contact ends in the next step, in the same order.
        b.rigid_body->getBody()->SetTransform(b2Vec2(2500 / 30.0f, 2500 / 30.0f), 0.0f);
        step();
        for (std::string& entry : expected)
            entry.replace(0, 5, "exit");
        EXPECT_EQ(m_log.take(), expected);
    }
}

// Handlers only mark the object. Its later erase destroys one body, ends the contact, and delists
// that body without calling any exit handler, including the surviving collider's.
TEST_F(PhysicsManagerTest, AnObjectDeletedWhileTouchingEndsItsContactWithoutExitHandlers)
{
    GameObjectManager objects;
    objects.init();
    {
        // The locals end at the closing brace, but the manager's map keeps both objects, and the
        // size check after the step shows both bodies stay listed.
        PhysicsObject doomed = makeBox("doomed", sf::Vector2f(2000, 2500));
        PhysicsObject other = makeBox("other", sf::Vector2f(2010, 2500));
        objects.addGameObject(doomed.object);
        objects.addGameObject(other.object);
        // As gameplay does: handlers only mark, the deletion comes later.
        doomed.collider->addCollisionEnterListener([](ColliderComponent& self, ColliderComponent&)
                                                   { self.getGameObject()->markForDelete(); });
        doomed.collider->addCollisionExitListener(m_log.handler("exit-doomed"));
        other.collider->addCollisionExitListener(m_log.handler("exit-other"));
        other.collider->addCollisionEnterListener(m_log.handler("enter-other"));
    }

    step();
    // Only the other collider logs, because the doomed one's enter handler marks its object
    // instead of logging.
    EXPECT_EQ(m_log.take(), std::vector<std::string>{"enter-other:other,doomed"});
    ASSERT_EQ(m_physics.getBodies().size(), 2u);

    const int bodies_before = PhysicsManager::getWorld()->GetBodyCount();
    objects.update();
    EXPECT_EQ(objects.getGameObjects().count("doomed"), 0u);
    EXPECT_EQ(PhysicsManager::getWorld()->GetBodyCount(), bodies_before - 1);
    EXPECT_TRUE(m_log.take().empty());
    ASSERT_EQ(m_physics.getBodies().size(), 1u);

    step();
    EXPECT_TRUE(m_log.take().empty());
    objects.shutdown();
}

// A component destroyed before any update is delisted at once, so the step queues only the four
// overlay items of the survivor.
TEST_F(PhysicsManagerTest, AComponentDestroyedBeforeTheNextUpdateIsNeverSynchronised)
{
    PhysicsObject stays = makeBox("stays", sf::Vector2f(-2000, -2000));
    {
        PhysicsObject brief = makeBox("brief", sf::Vector2f(-2000, -2500));
        EXPECT_EQ(m_physics.getBodies(), listed({&stays, &brief}));
    }
    EXPECT_EQ(m_physics.getBodies(), listed({&stays}));
    step();
    // Only the survivor queued its four overlay items.
    EXPECT_EQ(DebugDraw::getInstance()->getDrawables().size(), 4u);
}

// Removing a body from the middle or the front keeps the rest in their original relative order.
TEST_F(PhysicsManagerTest, RemovalKeepsTheOrderOfTheOthers)
{
    PhysicsObject one = makeBox("one", sf::Vector2f(-4000, 0));
    PhysicsObject two = makeBox("two", sf::Vector2f(-4000, 300));
    PhysicsObject three = makeBox("three", sf::Vector2f(-4000, 600));
    PhysicsObject four = makeBox("four", sf::Vector2f(-4000, 900));
    two = PhysicsObject();
    EXPECT_EQ(m_physics.getBodies(), listed({&one, &three, &four}));
    one = PhysicsObject();
    EXPECT_EQ(m_physics.getBodies(), listed({&three, &four}));
}

// Shutdown removes both bus listeners (each removal is logged with its id) and forgets every
// listed body. Components created while the manager is shut down are never listed, and init
// registers two fresh ids.
TEST_F(PhysicsManagerTest, ShutdownForgetsEverythingAndInitRegistersTwoListenersAgain)
{
    EXPECT_EQ(m_physics.getListenerIds().size(), 2u);
    PhysicsObject before = makeBox("before", sf::Vector2f(-5000, 0));
    EXPECT_EQ(m_physics.getBodies(), listed({&before}));

    const std::list<unsigned long> old_ids = m_physics.getListenerIds();
    {
        DiagnosticCapture capture;
        m_physics.shutdown();
        const std::string log = capture.errors();
        for (unsigned long id : old_ids)
            EXPECT_NE(log.find("Removed m_listener with given m_id. " + std::to_string(id)),
                      std::string::npos)
                << log;
    }
    EXPECT_TRUE(m_physics.getBodies().empty());
    EXPECT_TRUE(m_physics.getListenerIds().empty());

    PhysicsObject unheard = makeBox("unheard", sf::Vector2f(-5000, 300));
    EXPECT_TRUE(m_physics.getBodies().empty());

    m_physics.init();
    EXPECT_EQ(m_physics.getListenerIds().size(), 2u);
    EXPECT_NE(m_physics.getListenerIds(), old_ids);
    // Exactly one registration per event: a new component is listed once.
    PhysicsObject after = makeBox("after", sf::Vector2f(-5000, 600));
    EXPECT_EQ(m_physics.getBodies(), listed({&after}));

    // Removing components that were never listed changes nothing.
    before = PhysicsObject();
    unheard = PhysicsObject();
    EXPECT_EQ(m_physics.getBodies(), listed({&after}));
}

// Creating a box inside a contact handler, while the world is locked, lists the rigid body at
// once. Body creation fails and logs an error, so the body and fixture stay null, the component is
// dropped before synchronisation, and the object keeps its starting position.
TEST_F(PhysicsManagerTest, ABodyRefusedDuringTheStepIsListedThenDroppedUnsynchronised)
{
    DiagnosticCapture capture;
    PhysicsObject a = makeBox("a", sf::Vector2f(2000, 3000));
    PhysicsObject b = makeBox("b", sf::Vector2f(2010, 3000));
    PhysicsObject late;
    // Against the rules: building physics inside a handler, where the world is locked.
    a.collider->addCollisionEnterListener(
        [&](ColliderComponent&, ColliderComponent&)
        {
            late = makeBox("late", sf::Vector2f(123, 456));
            EXPECT_EQ(m_physics.getBodies().back(), late.rigid_body.get());
        });

    step();
    ASSERT_TRUE(late.rigid_body);
    EXPECT_EQ(late.rigid_body->getBody(), nullptr);
    EXPECT_EQ(late.collider->getFixture(), nullptr);
    EXPECT_NE(capture.errors().find("Error creating rigidbody\n"), std::string::npos);
    EXPECT_EQ(m_physics.getBodies(), listed({&a, &b}));
    EXPECT_EQ(late.object->getPosition(), sf::Vector2f(123, 456));

    // Exercises addVelocity and sync on a component that has no body, before it is destroyed.
    late.rigid_body->addVelocity(sf::Vector2f(30, 0));
    late.rigid_body->sync(step_seconds);
    late = PhysicsObject();
}

// A fixture with no collider in its user data touches the box, yet neither the enter nor the exit
// handlers of the box run, not even when that body is destroyed.
TEST_F(PhysicsManagerTest, AFixtureWithoutAColliderTakesNoPartInHandlers)
{
    PhysicsObject box = makeBox("box", sf::Vector2f(2000, 3500));
    box.collider->addCollisionEnterListener(m_log.handler("enter"));
    box.collider->addCollisionExitListener(m_log.handler("exit"));

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = PhysicsManager::toB2Vec(sf::Vector2f(2010, 3500), true);
    b2Body* bare = PhysicsManager::createBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    bare->CreateFixture(&shape, 1.0f);

    step();
    const b2ContactEdge* edge = bare->GetContactList();
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->contact->IsTouching());
    PhysicsManager::destroyBody(bare);
    step();
    EXPECT_TRUE(m_log.take().empty());
}

// At program end the arena is destroyed without leaving it: its physics manager goes
// first, while the world names it as contact listener and the bus holds its two
// registrations, then the game objects, whose bodies end contacts and announce their
// removal. The manager lives on the heap here so that any later use of it is a
// use-after-free for AddressSanitizer.
TEST(PhysicsManagerTeardown, GameObjectsOutlivingTheManagerNeverReachIt)
{
    // The overlay is cleared by hand because this test has no fixture to do it.
    clearOverlay();
    auto objects = std::make_unique<GameObjectManager>();
    objects->init();
    auto physics = std::make_unique<PhysicsManager>();
    physics->init();

    int exits = 0;
    {
        PhysicsObject a = makeBox("a", sf::Vector2f(2000, 4000));
        PhysicsObject b = makeBox("b", sf::Vector2f(2010, 4000));
        PhysicsObject c = makeBox("c", sf::Vector2f(2020, 4000));
        for (PhysicsObject* o : {&a, &b, &c})
        {
            o->collider->addCollisionExitListener([&exits](ColliderComponent&, ColliderComponent&)
                                                  { ++exits; });
            objects->addGameObject(o->object);
        }
    }
    physics->update(step_seconds);
    ASSERT_NE(PhysicsManager::getWorld()->GetContactCount(), 0);

    // The address is kept only for comparison after the manager is freed.
    const PhysicsManager* destroyed = physics.get();
    physics.reset();
    // Destroying the manager must stop the world from naming it as the contact listener.
    EXPECT_NE(PhysicsManager::getWorld()->GetContactManager().m_contactListener, destroyed);

    // Touching bodies are destroyed and announced; a new one is announced too.
    PhysicsObject late = makeBox("late", sf::Vector2f(2030, 4000));
    // Shutdown destroys the touching bodies, and the late box was announced after the physics
    // manager was gone. Neither path may reach the freed manager, and no exit handler runs.
    objects->shutdown();
    late = PhysicsObject();
    EXPECT_EQ(exits, 0);
    clearOverlay();
}

// Destroying an already shut-down manager must not clear the world listener that a newer manager
// has since installed. The newer one still delivers enter events.
TEST(PhysicsManagerTeardown, DestroyingAnOlderManagerLeavesTheNewerListener)
{
    clearOverlay();
    auto older = std::make_unique<PhysicsManager>();
    older->init();
    older->shutdown();
    PhysicsManager newer;
    newer.init();
    older.reset();
    EXPECT_EQ(PhysicsManager::getWorld()->GetContactManager().m_contactListener, &newer);

    ContactLog log;
    PhysicsObject a = makeBox("a", sf::Vector2f(2000, 4500));
    PhysicsObject b = makeBox("b", sf::Vector2f(2010, 4500));
    a.collider->addCollisionEnterListener(log.handler("enter"));
    newer.update(step_seconds);
    EXPECT_EQ(log.take(), std::vector<std::string>{"enter:a,b"});
    newer.shutdown();
    clearOverlay();
}
