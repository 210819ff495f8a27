/*
 * Tests the character steering component on its own. Each test builds a fresh GameplayWorld and a
 * character from makeSteered: an object, a dynamic body, a box collider and a ProbeController. It
 * then calls update with small time steps and checks the body's velocity or the probe's private
 * dodge and timer state. The nearest ally and enemy test works on the static registry and clears
 * it at both ends, so its entries do not reach other tests. The random01 test reseeds the C
 * generator and sets it back to seed 1 when it is done.
 */
#include "gameplayworld.h"

#include "diagnosticcapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// Reads the steering state that the controllers built on the component keep to themselves.
class ProbeController : public CharacterCommandComponent
{
public:
    using CharacterCommandComponent::CharacterCommandComponent;

    bool dodgeRequested() const { return m_dodge_requested; }
    bool readyToDodge() const { return m_ready_to_dodge; }
    // The cooldown counter: the tests show it starting at 100 on a dodge, falling by 100 per
    // second, and set back to 100 once it drops below 0.1.
    float dodgeCounter() const { return m_dodge_cooldown; }
    float postFireTimer() const { return m_post_fire_timer; }
    sf::Vector2f destination() const { return m_destination; }
};

// Owns the shared pointers so the object, body and controller live for the whole test; the body
// and controller are also components of the object.
struct Steered
{
    std::shared_ptr<GameObject> object;
    std::shared_ptr<RigidBodyComponent> body;
    std::shared_ptr<ProbeController> steering;
};

Steered makeSteered(sf::Vector2f position, int team = 0)
{
    GameObjectFactory& factory = *GameObjectFactory::getInstance();
    Steered s;
    s.object = factory.createGameObject(position, "Character");
    // The body comes before the collider because createBoxCollider attaches the collider to it.
    s.body = std::make_shared<RigidBodyComponent>(s.object, b2_dynamicBody, true);
    auto collider =
        factory.createBoxCollider(sf::IntRect(-12, -14, 25, 25), s.object, s.body, false);
    s.object->addComponent(collider);
    s.object->addComponent(s.body);
    // The controller holds the body by reference, so the body must outlive it, which the Steered
    // member keeps true.
    s.steering = std::make_shared<ProbeController>(s.object, *s.body, team);
    s.object->addComponent(s.steering);
    return s;
}

// Pixels per second of the body, along x.
float speedX(const Steered& s)
{
    // Box2D reports metres per second, so the velocity is multiplied by PIXELS_PER_METER to get
    // pixels.
    return s.body->getBody()->GetLinearVelocity().x * PhysicsManager::PIXELS_PER_METER;
}

void stop(const Steered& s)
{
    // Zeroing the velocity before an update lets each update's push be measured alone instead of
    // piling on earlier ones.
    s.body->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
}

} // namespace

TEST(CharacterCommandComponent, PlainComponentFailsInit)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    // Even when init fails, the component already reports arrival before any update.
    EXPECT_FALSE(s.steering->init());
    EXPECT_TRUE(s.steering->hasArrived());
}

// Steering needs a distance of more than 20 pixels.
TEST(CharacterCommandComponent, PushesOnlyWhenFartherThanTwentyPixels)
{
    struct Case
    {
        float distance;
        bool arrived;
    };
    // Both 0 and exactly 20 pixels count as arrived, while 20.5 is pushed. With dt 0.01 the push
    // is 1 x 5000 x 0.01 = 50 px/s, and friction leaves 47.5.
    for (const Case& c :
         {Case{0.f, true}, Case{20.f, true}, Case{20.5f, false}, Case{300.f, false}})
    {
        SCOPED_TRACE(c.distance);
        GameplayWorld world;
        Steered s = makeSteered(sf::Vector2f(100.f, 100.f));
        s.steering->setDestination(sf::Vector2f(100.f + c.distance, 100.f));
        s.steering->update(0.01f);
        EXPECT_EQ(s.steering->hasArrived(), c.arrived);
        // Unit direction x 5000 x dt, then scaled by the friction 0.95.
        EXPECT_NEAR(speedX(s), c.arrived ? 0.f : 50.f * 0.95f, 1e-3f);
    }
}

TEST(CharacterCommandComponent, DodgePushesSixTimesForAFifthOfASecondThenCoolsDown)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    s.steering->setDestination(sf::Vector2f(10000.f, 0.f));
    const float dt = 0.01f;

    s.steering->requestDodge();
    s.steering->update(dt);
    EXPECT_FALSE(s.steering->dodgeRequested());
    EXPECT_FALSE(s.steering->readyToDodge());
    // The update that takes the request already dodges.
    EXPECT_NEAR(speedX(s), 6.f * 50.f * 0.95f, 1e-2f);

    // Above 80 on the counter the push stays six-fold: about 0.2 s in all.
    int dodging_updates = 1;
    // With the body stopped each time, a speed above 100 can only come from the six-fold push,
    // because a plain push gives 47.5.
    while (s.steering->isDodging())
    {
        stop(s);
        s.steering->update(dt);
        if (speedX(s) > 100.f)
            ++dodging_updates;
    }
    // The counter loses 100 x 0.01 = 1 per update, so 100 down to 80 takes 20 updates. The
    // tolerance allows for float drift.
    EXPECT_NEAR(dodging_updates, 20, 1);

    // A request while cooling down is dropped, not kept for later.
    s.steering->requestDodge();
    stop(s);
    s.steering->update(dt);
    EXPECT_FALSE(s.steering->dodgeRequested());
    // Only the plain 47.5 px/s push remains.
    EXPECT_NEAR(speedX(s), 50.f * 0.95f, 1e-2f);

    // Ready again when the counter falls below 0.1: about 1 s after the start.
    int updates = dodging_updates + 1;
    // Counting from 100 down to below 0.1 at 1 per update takes about 100 updates in all.
    while (!s.steering->readyToDodge())
    {
        s.steering->update(dt);
        ++updates;
    }
    EXPECT_NEAR(updates, 100, 1);
    EXPECT_FLOAT_EQ(s.steering->dodgeCounter(), 100.f);
    EXPECT_FALSE(s.steering->dodgeRequested());
}

TEST(CharacterCommandComponent, DodgeRequestedOnTheSpotWaitsForTheNextFarUpdate)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    s.steering->requestDodge();
    s.steering->update(0.01f);
    // At distance 0 the character counts as arrived, so the request stays pending and the
    // component stays ready.
    EXPECT_TRUE(s.steering->dodgeRequested());
    EXPECT_TRUE(s.steering->readyToDodge());

    // A destination 500 px away makes the next update use up the pending request.
    s.steering->setDestination(sf::Vector2f(0.f, -500.f));
    s.steering->update(0.01f);
    EXPECT_FALSE(s.steering->dodgeRequested());
    EXPECT_TRUE(s.steering->isDodging());
}

TEST(CharacterCommandComponent, UpdateDodgeCooldownResetsBelowATenth)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    s.steering->startDodge();
    EXPECT_TRUE(s.steering->isDodging());
    s.steering->updateDodgeCooldown(0.2f); // 100 -> 80: no longer dodging (not above 80)
    EXPECT_FALSE(s.steering->isDodging());
    EXPECT_FALSE(s.steering->readyToDodge());
    s.steering->updateDodgeCooldown(0.798f); // 0.2 left
    EXPECT_FALSE(s.steering->readyToDodge());
    // 0.0015 x 100 = 0.15 is taken off, leaving 0.05.
    s.steering->updateDodgeCooldown(0.0015f); // 0.05 left: below 0.1

    EXPECT_TRUE(s.steering->readyToDodge());
    EXPECT_FLOAT_EQ(s.steering->dodgeCounter(), 100.f);
}

TEST(CharacterCommandComponent, MoveInDirection)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f(10.f, 20.f));
    s.steering->moveInDirection(sf::Vector2f(3.f, 4.f));
    // The destination is the position plus 200 times the direction, with no normalising: (10 +
    // 600, 20 + 800). A zero direction leaves it at the position.
    EXPECT_EQ(s.steering->destination(), sf::Vector2f(610.f, 820.f));
    s.steering->moveInDirection(sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(s.steering->destination(), sf::Vector2f(10.f, 20.f));
    s.steering->update(0.01f);
    EXPECT_TRUE(s.steering->hasArrived());
}

TEST(CharacterCommandComponent, PostFireTimerCountsDownWhileAboveZero)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    // The timer counts down only while it is above 0, so it can end below 0: 0.05 - 0.03 - 0.03 =
    // -0.01, and after that it stays there.
    s.steering->setPostFireTimer(0.05f);
    s.steering->update(0.03f);
    EXPECT_NEAR(s.steering->postFireTimer(), 0.02f, 1e-6f);
    s.steering->update(0.03f);
    EXPECT_NEAR(s.steering->postFireTimer(), -0.01f, 1e-6f);
    s.steering->update(0.03f); // Stops once at or below 0
    EXPECT_NEAR(s.steering->postFireTimer(), -0.01f, 1e-6f);
}

TEST(CharacterCommandComponent, SpeedInPixelsPerSecond)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    s.body->getBody()->SetLinearVelocity(b2Vec2(3.f, 4.f));
    // A velocity of (3, 4) m/s has length 5, which the scale turns into 150 px/s.
    EXPECT_NEAR(s.steering->getSpeed(), 150.f, 1e-3f);
}

TEST(CharacterCommandComponent, NearestEnemyAndAlly)
{
    GameplayWorld world;
    // The registry is static, so entries left by earlier tests would otherwise count.
    CharacterCommandComponent::clearRegistry();
    Steered me = makeSteered(sf::Vector2f(0.f, 0.f), 0);
    CharacterCommandComponent::addToRegistry(me.steering);
    EXPECT_FALSE(me.steering->getNearestEnemy()); // Only the own team
    EXPECT_EQ(me.steering->getNearestAlly(), me.steering);

    // Nothing is returned for this one, so an enemy one million pixels away lies beyond the
    // search.
    Steered far = makeSteered(sf::Vector2f(1e6f, 0.f), 1); // One million away: never found
    CharacterCommandComponent::addToRegistry(far.steering);
    EXPECT_FALSE(me.steering->getNearestEnemy());

    Steered first = makeSteered(sf::Vector2f(0.f, 300.f), 1);
    Steered second = makeSteered(sf::Vector2f(300.f, 0.f), 1);
    Steered near = makeSteered(sf::Vector2f(-100.f, 0.f), 2);
    CharacterCommandComponent::addToRegistry(first.steering);
    CharacterCommandComponent::addToRegistry(second.steering);
    // Both enemies are 300 px away, and the tie goes to the one registered first.
    EXPECT_EQ(me.steering->getNearestEnemy(), first.steering); // Tie: registered first
    CharacterCommandComponent::addToRegistry(near.steering);
    EXPECT_EQ(me.steering->getNearestEnemy(), near.steering); // Any other team counts

    // An entry whose object is gone stays listed but is skipped.
    std::weak_ptr<GameObject> near_object = near.object;
    near.object->markForDelete();
    near.object.reset();
    // Stepping the world removes the marked object, and the weak pointer confirms nothing else
    // holds it.
    world.step(0.f);
    EXPECT_TRUE(near_object.expired());
    EXPECT_EQ(me.steering->getNearestEnemy(), first.steering);
    EXPECT_EQ(CharacterCommandComponent::getRegistry()->size(), 5u);

    CharacterCommandComponent::clearRegistry();
    EXPECT_TRUE(CharacterCommandComponent::getRegistry()->empty());
    EXPECT_FALSE(me.steering->getNearestEnemy());
    EXPECT_FALSE(me.steering->getNearestAlly());
}

TEST(CharacterCommandComponent, Random01IsTheSeededGeneratorAsAFraction)
{
    // The same seed is used twice, so random01 must reproduce the raw rand sequence one value at a
    // time.
    std::srand(7);
    std::vector<int> raw;
    for (int i = 0; i < 1000; ++i)
        raw.push_back(std::rand());
    std::srand(7);
    for (int value : raw)
    {
        const float r = CharacterCommandComponent::random01();
        ASSERT_EQ(r, static_cast<float>(value) / static_cast<float>(RAND_MAX));
        ASSERT_GE(r, 0.f);
        ASSERT_LE(r, 1.f);
    }
    // Seed 1 is the generator's default, which is put back for later tests.
    std::srand(1);
}

TEST(CharacterCommandComponent, DodgeDebugLine)
{
    GameplayWorld world;
    Steered s = makeSteered(sf::Vector2f());
    DiagnosticCapture capture;
    s.steering->printDodgeDebug();
    // A new component reports ready, not dodging and a counter of 0.
    EXPECT_EQ(capture.errors(),
              "Dodge debug: \n\tReady to doge:1\n\tCurrently dodging: 0\n\tDogecooldown: 0\n");
}
