/*
 * Tests GameObject's ordered list of components: init stops at the first failure and logs it,
 * update walks the list including components appended during the walk, and the object's end
 * destroys the components in list order. It also covers typed lookups, which match by dynamic type
 * and keep list order, the delete mark, copies of the id, the component's non-owning link to its
 * object, and setDirection's rotation and its assertion on a zero vector. LoggingComponent records
 * each call into a vector held by reference, so that vector must outlive every component.
 */
#include "diagnosticcapture.h"
#include "gameobject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records what the object does to it in a shared log.
class LoggingComponent : public IComponent
{
public:
    LoggingComponent(std::shared_ptr<GameObject> game_object, std::string name,
                     std::vector<std::string>& log, bool init_result = true)
        : IComponent(std::move(game_object)), m_name(std::move(name)), m_log(log),
          m_init_result(init_result)
    {
    }
    // Logs on destruction, so the order in which the object releases its components can be
    // checked.
    ~LoggingComponent() override { m_log.push_back(m_name + " destroyed"); }

    bool init() override
    {
        m_log.push_back(m_name + " init");
        return m_init_result;
    }
    void update(float dt) override { m_log.push_back(m_name + " update " + std::to_string(dt)); }

private:
    std::string m_name;
    // A reference; the test's vector must outlive the component.
    std::vector<std::string>& m_log;
    bool m_init_result;
};

// A small hierarchy for the typed lookups.
class CommandBase : public IComponent
{
public:
    using IComponent::IComponent;
    bool init() override { return true; }
    void update(float) override {}
};
class PlayerCommand : public CommandBase
{
public:
    using CommandBase::CommandBase;
};
class AiCommand : public CommandBase
{
public:
    using CommandBase::CommandBase;
};
class Unrelated : public IComponent
{
public:
    using IComponent::IComponent;
    bool init() override { return true; }
    void update(float) override {}
};

} // namespace

TEST(GameObject, InitStopsAtTheFirstFailingComponent)
{
    DiagnosticCapture capture;
    std::vector<std::string> log;

    auto empty = std::make_shared<GameObject>("Empty");
    // With no components, there is nothing to fail.
    EXPECT_TRUE(empty->init());

    auto object = std::make_shared<GameObject>("Character7");
    object->addComponent(std::make_shared<LoggingComponent>(object, "A", log));
    object->addComponent(std::make_shared<LoggingComponent>(object, "B", log, false));
    object->addComponent(std::make_shared<LoggingComponent>(object, "C", log));

    EXPECT_FALSE(object->init());
    // C is never initialised, because the walk stops at B.
    EXPECT_EQ(log, (std::vector<std::string>{"A init", "B init"}));
    EXPECT_EQ(capture.errors(), "Could not initialize component of object Character7\n");
    // A failing component is an error, not an assertion.
    EXPECT_TRUE(capture.assertions().empty());
}

TEST(GameObject, UpdateWalksComponentsInOrderIncludingOnesAddedMeanwhile)
{
    std::vector<std::string> log;
    auto object = std::make_shared<GameObject>("Object");

    // A component that adds another during its first update.
    class Spawner : public IComponent
    {
    public:
        Spawner(std::shared_ptr<GameObject> game_object, std::vector<std::string>& log)
            : IComponent(std::move(game_object)), m_log(log)
        {
        }
        bool init() override { return true; }
        void update(float) override
        {
            // Adds only on the first update, so later updates do not keep growing the list.
            if (m_done)
                return;
            m_done = true;
            auto owner = getGameObject();
            owner->addComponent(std::make_shared<LoggingComponent>(owner, "late", m_log));
        }

    private:
        std::vector<std::string>& m_log;
        bool m_done = false;
    };

    object->addComponent(std::make_shared<LoggingComponent>(object, "A", log));
    object->addComponent(std::make_shared<Spawner>(object, log));
    object->addComponent(std::make_shared<LoggingComponent>(object, "B", log));

    object->update(0.016f);
    const std::string dt = std::to_string(0.016f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"A update " + dt, "B update " + dt, "late update " + dt}));

    // Destroying the object destroys its components in list order.
    log.clear();
    // The test holds no other reference to the components, so dropping the object destroys them.
    // Spawner has no destructor log.
    object.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"A destroyed", "B destroyed", "late destroyed"}));
}

TEST(GameObject, TypedLookupFindsDerivedComponentsInOrder)
{
    auto object = std::make_shared<GameObject>("Player");
    auto unrelated = std::make_shared<Unrelated>(object);
    auto player = std::make_shared<PlayerCommand>(object);
    auto ai = std::make_shared<AiCommand>(object);
    object->addComponent(unrelated);
    object->addComponent(player);
    object->addComponent(ai);

    // PlayerCommand and AiCommand both derive from CommandBase, and the earlier one in the list
    // wins.
    EXPECT_EQ(object->getComponent<CommandBase>(), player); // first of two matches
    EXPECT_EQ(object->getComponent<AiCommand>(), ai);
    // Every component is an IComponent, so the first in the list is returned.
    EXPECT_EQ(object->getComponent<IComponent>(), unrelated);

    const auto commands = object->getComponents<CommandBase>();
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(*commands, (std::list<std::shared_ptr<CommandBase>>{player, ai}));

    auto bare = std::make_shared<GameObject>("Bare");
    bare->addComponent(std::make_shared<Unrelated>(bare));
    EXPECT_EQ(bare->getComponent<CommandBase>(), nullptr);
    const auto none = bare->getComponents<CommandBase>();
    ASSERT_NE(none, nullptr);
    // No match gives an empty list, never null.
    EXPECT_TRUE(none->empty());
    EXPECT_NE(bare->getComponents<CommandBase>(), none); // a new list every call
}

TEST(GameObject, MarkIdAndOwner)
{
    auto object = std::make_shared<GameObject>("Item3");
    EXPECT_FALSE(object->isMarkedForDelete());
    object->markForDelete();
    // Marking twice keeps the mark and does not fail.
    object->markForDelete();
    EXPECT_TRUE(object->isMarkedForDelete());

    std::string id = object->get_id();
    id += "x";
    // get_id hands back a copy, so changing it leaves the object's id alone.
    EXPECT_EQ(object->get_id(), "Item3");

    // The component does not keep its object alive.
    auto component = std::make_shared<Unrelated>(object);
    object->addComponent(component);
    EXPECT_EQ(component->getGameObject(), object);
    object.reset();
    // The component's link does not own the object; it gives null once the object is gone.
    EXPECT_EQ(component->getGameObject(), nullptr);
}

TEST(GameObject, SetDirectionTurnsLocalXAlongTheDirection)
{
    auto object = std::make_shared<GameObject>("Arrow");
    EXPECT_EQ(object->getRotation(), 0.f);
    object->setDirection(sf::Vector2f(0.f, 5.f));
    // Only the direction matters: (0, 5) gives 90 degrees whatever its length.
    EXPECT_EQ(object->getRotation(), 90.f);
    object->setDirection(sf::Vector2f(0.f, -1.f));
    EXPECT_EQ(object->getRotation(), 270.f); // sf::Transformable keeps 0 to 360

    DiagnosticCapture capture;
    object->setDirection(sf::Vector2f());
    // A zero vector has no direction; the failed check is caught with its expression text.
    EXPECT_EQ(capture.assertions(), (std::vector<std::string>{"vector != sf::Vector2<T>()"}));
}
