/*
 * Tests GameObjectManager through the singleton EventBus. Objects reach the manager only when a
 * GameObjectCreateEvent is fired, and deletions are seen through a GameObjectDeleteEvent listener
 * that the fixture registers. Each test gets a fresh fixture: its constructor inits the manager
 * and subscribes, and its destructor unsubscribes and then shuts the manager down. The m_on_delete
 * hook lets a test act inside the deletion pass, for example to create or re-add objects, while
 * m_deleted records the id of every announced deletion. DiagnosticCapture collects logged errors
 * and failed assertion texts so that reports can be checked.
 */
#include "diagnosticcapture.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectcreateevent.h"
#include "gameobjectdeleteevent.h"
#include "gameobjectmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Minimal component with a known value, so a test can check that an announced deletion still
// carries its components.
class Health : public IComponent
{
public:
    using IComponent::IComponent;
    bool init() override { return true; }
    void update(float) override {}
    float m_value = 0.5f;
};

// A listening manager plus a deletion listener whose reaction each test chooses.
class GameObjectManagerTest : public ::testing::Test
{
protected:
    GameObjectManagerTest()
    {
        // Init comes first so the manager stores the objects that tests announce; after shutdown,
        // announcements are not stored until init runs again.
        m_manager.init();
        m_delete_listener = m_bus.addListener(
            GameObjectDeleteEvent::eventType,
            [this](std::shared_ptr<IEvent> event)
            {
                // The id goes into m_deleted before the hook runs, so each announcement is counted
                // even when a test sets no hook.
                auto object = std::static_pointer_cast<GameObjectDeleteEvent>(event)->getData();
                m_deleted.push_back(object->get_id());
                if (m_on_delete)
                    m_on_delete(object);
            });
    }

    ~GameObjectManagerTest() override
    {
        // The bus is a singleton that outlives the fixture. Without this removal, a later test's
        // delete events would call a lambda that captures this destroyed fixture.
        m_bus.removeListener(m_delete_listener);
        m_manager.shutdown();
    }

    // Makes an object and announces it, as the factory does.
    std::shared_ptr<GameObject> announce(const std::string& id)
    {
        // Ownership passes to the manager only through the bus event, and the caller keeps a
        // shared reference too.
        auto object = std::make_shared<GameObject>(id);
        m_bus.fireEvent(std::make_shared<GameObjectCreateEvent>(object));
        return object;
    }

    // Ids are sorted so comparisons do not depend on the map's iteration order.
    std::vector<std::string> storedIds()
    {
        std::vector<std::string> ids;
        for (const auto& entry : m_manager.getGameObjects())
            ids.push_back(entry.first);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    EventBus& m_bus = EventBus::getInstance();
    // Declared before m_manager, so it is destroyed after the manager and still captures what the
    // destructor's shutdown logs.
    DiagnosticCapture m_capture; // listener removals are logged
    GameObjectManager m_manager;
    unsigned long m_delete_listener = 0;
    std::vector<std::string> m_deleted;
    // Called for each announced deletion after its id is recorded; empty by default.
    std::function<void(const std::shared_ptr<GameObject>&)> m_on_delete;
};

} // namespace

TEST_F(GameObjectManagerTest, StoresAnnouncedObjectsUnderTheirIds)
{
    auto player = announce("Player1");
    EXPECT_EQ(m_manager.getGameObjects().size(), 1u);
    EXPECT_EQ(m_manager.getGameObjects().at("Player1"), player);
    EXPECT_EQ(m_manager.getGameObject("Player1"), player);
    EXPECT_EQ(m_capture.errors(), "");
}

// Marking alone changes nothing; erase and announcement wait for update(), and the listener runs
// while the object is still stored.
TEST_F(GameObjectManagerTest, MarkedObjectsAreAnnouncedThenErasedAtTheNextUpdate)
{
    auto a = announce("A");
    auto b = announce("B");
    announce("Keep");
    auto health = std::make_shared<Health>(a);
    a->addComponent(health);
    a->setPosition(12.f, 34.f);

    m_manager.update(); // nothing marked: nothing happens
    EXPECT_TRUE(m_deleted.empty());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"A", "B", "Keep"}));

    // The listener still sees the object in the map, with its components and position.
    m_on_delete = [this](const std::shared_ptr<GameObject>& object)
    {
        EXPECT_EQ(m_manager.getGameObjects().count(object->get_id()), 1u);
        if (object->get_id() == "A")
        {
            ASSERT_NE(object->getComponent<Health>(), nullptr);
            EXPECT_EQ(object->getComponent<Health>()->m_value, 0.5f);
            EXPECT_EQ(object->getPosition(), sf::Vector2f(12.f, 34.f));
        }
    };
    a->markForDelete();
    b->markForDelete();
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"A", "B", "Keep"}));

    // After the local handles are dropped, the manager's map is the last owner, so the expired
    // weak pointer shows that the erase destroyed the object.
    std::weak_ptr<GameObject> weak_a = a;
    a.reset();
    b.reset();
    health.reset();
    m_manager.update();

    std::sort(m_deleted.begin(), m_deleted.end());
    EXPECT_EQ(m_deleted, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"Keep"}));
    EXPECT_TRUE(weak_a.expired()); // destroyed by the erase, not kept by the manager

    // A second update announces nothing, so an erased object is never announced twice.
    m_manager.update();
    EXPECT_EQ(m_deleted.size(), 2u); // announced once only
}

// Eight marked enemies each trigger 20 creations from the hook, 160 in all (Made0 to Made159),
// while the map is being walked.
TEST_F(GameObjectManagerTest, DeletionListenerMayCreateObjects)
{
    // Like the game-over picture made when the player goes; many new objects make
    // the map rehash under the deletion pass.
    for (int i = 0; i < 8; ++i)
        announce("Enemy" + std::to_string(i))->markForDelete();
    announce("Camera");

    int created = 0;
    m_on_delete = [&](const std::shared_ptr<GameObject>&)
    {
        for (int i = 0; i < 20; ++i)
        {
            // The counter is shared across all hook calls, so names stay unique across the eight
            // deletions.
            auto fresh = announce("Made" + std::to_string(created++));
            if (created == 1)
                fresh->markForDelete(); // marked after update() began: waits
        }
    };
    m_manager.update();

    std::sort(m_deleted.begin(), m_deleted.end());
    std::vector<std::string> expected_deleted;
    for (int i = 0; i < 8; ++i)
        expected_deleted.push_back("Enemy" + std::to_string(i));
    EXPECT_EQ(m_deleted, expected_deleted);
    // Camera plus 8 × 20 made objects gives 161; none of the enemies remains.
    EXPECT_EQ(m_manager.getGameObjects().size(), 1u + 8u * 20u);
    EXPECT_EQ(m_manager.getGameObjects().count("Camera"), 1u);
    EXPECT_EQ(m_manager.getGameObjects().count("Made159"), 1u);

    m_on_delete = nullptr;
    m_deleted.clear();
    m_manager.update();
    // Made0 was marked inside the first pass, so it is announced and erased only by this later
    // update.
    EXPECT_EQ(m_deleted, (std::vector<std::string>{"Made0"}));
    EXPECT_EQ(m_manager.getGameObjects().count("Made0"), 0u);
}

// The replacement added under the deleted id during the pass must survive the erase of the old
// object with that id.
TEST_F(GameObjectManagerTest, ObjectPutUnderADeletedIdDuringThePassStays)
{
    announce("Door")->markForDelete();
    std::shared_ptr<GameObject> replacement;
    m_on_delete = [&](const std::shared_ptr<GameObject>&)
    {
        replacement = std::make_shared<GameObject>("Door");
        m_manager.addGameObject(replacement); // reported as a duplicate
    };
    m_manager.update();

    EXPECT_EQ(m_manager.getGameObjects().at("Door"), replacement);
    // The one assertion comes from the duplicate report raised by addGameObject.
    EXPECT_EQ(m_capture.assertions().size(), 1u);
}

// Shutdown destroys even marked objects without announcing them, removes the manager's bus
// listener, and stops storage until the next init.
TEST_F(GameObjectManagerTest, ShutdownReleasesWithoutAnnouncingAndStopsListening)
{
    std::weak_ptr<GameObject> weak = announce("Marked");
    weak.lock()->markForDelete();
    m_capture.clear();

    m_manager.shutdown();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(m_deleted.empty());
    EXPECT_TRUE(m_manager.getGameObjects().empty());
    const std::string removal = "Removed m_listener with given m_id. ";
    // Position 0 means the log starts with the removal message; no second match after that
    // position means the manager removed exactly one listener.
    EXPECT_EQ(m_capture.errors().find(removal), 0u);
    EXPECT_EQ(m_capture.errors().find(removal, 1), std::string::npos);

    announce("Late");
    EXPECT_TRUE(m_manager.getGameObjects().empty());

    // Entering the state again starts over.
    m_manager.init();
    announce("Again");
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"Again"}));
}

// A duplicate id is logged with the source path and message, fails the uniqueness assertion, and
// the newer object replaces the older one. A missing id logs an error without an assertion and
// returns null.
TEST_F(GameObjectManagerTest, DuplicateAndMissingIdsAreReported)
{
    auto first = announce("Collider");
    auto second = std::make_shared<GameObject>("Collider");
    m_manager.addGameObject(second);

    EXPECT_NE(m_capture.errors().find("engine/src/gameobjectmanager Line: "), std::string::npos);
    EXPECT_NE(m_capture.errors().find("Game object with this m_id already exists Collider\n"),
              std::string::npos);
    EXPECT_EQ(m_capture.assertions(),
              (std::vector<std::string>{
                  "m_game_objects.find(game_object->get_id()) == m_game_objects.end()"}));
    EXPECT_EQ(m_manager.getGameObjects().at("Collider"), second);

    m_capture.clear();
    EXPECT_EQ(m_manager.getGameObject("Nobody"), nullptr);
    EXPECT_NE(m_capture.errors().find("engine/src/gameobjectmanager Line: "), std::string::npos);
    EXPECT_NE(m_capture.errors().find("Could not find gameobject with m_id Nobody\n"),
              std::string::npos);
    EXPECT_TRUE(m_capture.assertions().empty());
}

// Announcing a second object under a stored id first announces the old one as deleted while it is
// still stored, then drops it, so the weak pointer expires.
TEST_F(GameObjectManagerTest, ReplacedObjectIsAnnouncedLikeADeletedOneBeforeItIsDropped)
{
    auto old = announce("Wall");
    std::weak_ptr<GameObject> weak_old = old;
    m_on_delete = [this](const std::shared_ptr<GameObject>& object)
    {
        // Still stored while its listeners (the sprite manager among them) let go of it.
        EXPECT_EQ(m_manager.getGameObjects().at("Wall"), object);
    };
    old.reset();
    auto replacement = announce("Wall");

    EXPECT_EQ(m_deleted, std::vector<std::string>{"Wall"});
    EXPECT_NE(m_capture.errors().find("Game object with this m_id already exists Wall\n"),
              std::string::npos);
    EXPECT_EQ(m_capture.assertions().size(), 1u);
    EXPECT_EQ(m_manager.getGameObjects().at("Wall"), replacement);
    EXPECT_TRUE(weak_old.expired());

    // The same object stored again is reported but stays: nothing to announce.
    m_manager.addGameObject(replacement);
    // Re-adding the very object already stored raises the assertion again but fires no delete
    // event.
    EXPECT_EQ(m_deleted.size(), 1u);
    EXPECT_EQ(m_capture.assertions().size(), 2u);

    // A marked object that a deletion listener replaces during the update is announced
    // by the replacement, and not again when the update comes to it.
    auto a = announce("A");
    auto b = announce("B");
    a->markForDelete();
    b->markForDelete();
    m_deleted.clear();
    std::shared_ptr<GameObject> newcomer;
    // On the first announced deletion, the hook adds a new object under the other marked id. That
    // replacement announces the other object, and the update must then skip it, giving A and B
    // once each.
    m_on_delete = [&](const std::shared_ptr<GameObject>& object)
    {
        if (newcomer)
            return;
        newcomer = std::make_shared<GameObject>(object->get_id() == "A" ? "B" : "A");
        m_manager.addGameObject(newcomer);
    };
    m_manager.update();
    std::sort(m_deleted.begin(), m_deleted.end());
    EXPECT_EQ(m_deleted, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_manager.getGameObjects().at(newcomer->get_id()), newcomer);
}

namespace
{

// At program end a state is destroyed without being left: its manager goes while
// still registered. Later announcements must not reach it (AddressSanitizer watches).
TEST(GameObjectManagerLifetime, DestroyedWithoutShutdownStopsListening)
{
    // Only this handle owns the object, so a use count of 1 after the event shows the destroyed
    // manager did not store it.
    auto object = std::make_shared<GameObject>("Survivor");
    {
        GameObjectManager manager;
        manager.init();
        // The manager leaves its scope with this object stored and without shutdown being called.
        manager.addGameObject(std::make_shared<GameObject>("Held"));
    }
    EventBus::getInstance().fireEvent(std::make_shared<GameObjectCreateEvent>(object));
    EXPECT_EQ(object.use_count(), 1);
}

} // namespace
