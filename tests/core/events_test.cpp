/*
 * Checks, at compile time, that IEvent and BasicDataEvent are abstract, and checks, at run time,
 * the fixed type number of each event class. It also checks that a shared_ptr payload keeps its
 * object alive and that a reference payload aliases the original object. The last test checks that
 * RenderableCreateEvent carries both its component and its layer name.
 */
#include "gameobject.h"
#include "gameobjectcreateevent.h"
#include "gameobjectdeleteevent.h"
#include "ievent.h"
#include "irendercomponent.h"
#include "renderablecreateevent.h"
#include "rigidbodycreateevent.h"
#include "rigidbodyremoveevent.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <type_traits>

static_assert(std::is_abstract<IEvent>::value, "IEvent only names an interface");
// A data event only becomes concrete once a subclass gives it getEventType, which applies to
// shared_ptr and reference payloads alike.
static_assert(std::is_abstract<BasicDataEvent<std::shared_ptr<GameObject>>>::value,
              "a data event needs a concrete type id");
static_assert(std::is_abstract<BasicDataEvent<RigidBodyComponent&>>::value,
              "a data event needs a concrete type id");

TEST(Events, EachClassReportsItsOwnTypeId)
{
    auto object = std::make_shared<GameObject>("Object");
    struct Case
    {
        std::shared_ptr<IEvent> event;
        unsigned long constant;
        unsigned long expected;
    };
    const Case cases[] = {
        {std::make_shared<GameObjectCreateEvent>(object), GameObjectCreateEvent::eventType,
         0xdec71435},
        {std::make_shared<GameObjectDeleteEvent>(object), GameObjectDeleteEvent::eventType,
         0x968e34d1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.constant, c.expected);
        // The static constant and the virtual getEventType must both give the same fixed number.
        EXPECT_EQ(c.event->getEventType(), c.expected);
    }
    // These three are checked through their constants only, without building an event.
    EXPECT_EQ(RenderableCreateEvent::eventType, 0x9ba51ce7UL);
    EXPECT_EQ(RigidBodyCreateEvent::eventType, 0xe377f57cUL);
    EXPECT_EQ(RigidBodyRemoveEvent::eventType, 0x462a401eUL);
}

TEST(Events, GameObjectEventKeepsItsObjectAlive)
{
    auto object = std::make_shared<GameObject>("Enemy4");
    std::weak_ptr<GameObject> weak = object;
    std::shared_ptr<IEvent> event = std::make_shared<GameObjectDeleteEvent>(object);
    object.reset();

    // The event is the only owner left, so the object is still alive through it.
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(std::static_pointer_cast<GameObjectDeleteEvent>(event)->getData()->get_id(),
              "Enemy4");
    event.reset();
    // Dropping the event releases the last owner.
    EXPECT_TRUE(weak.expired());
}

TEST(Events, ReferencePayloadIsTheObjectItself)
{
    struct Probe : BasicDataEvent<int&>
    {
        using BasicDataEvent::BasicDataEvent;
        // The least needed to make the abstract data event concrete.
        unsigned long getEventType() const override { return 1; }
    };
    int value = 1;
    const Probe probe(value);
    // The payload is stored as a reference, not as a copy.
    EXPECT_EQ(&probe.getData(), &value);
    // The probe is const, but the int it refers to can still be written through getData.
    probe.getData() = 2;
    EXPECT_EQ(value, 2);
}

TEST(Events, RenderableCreateEventCarriesTheComponentAndItsLayer)
{
    // The least needed to build a render component, whose constructor takes an object and a
    // window.
    struct Quiet : IRenderComponent
    {
        using IRenderComponent::IRenderComponent;
        bool init() override { return true; }
        void update(float) override {}
        void draw() override {}
    };
    // Only its reference is needed; nothing is ever drawn into it.
    sf::RenderWindow window; // never opened
    auto object = std::make_shared<GameObject>("Sprite");
    Quiet component(object, window);

    std::shared_ptr<IEvent> event = std::make_shared<RenderableCreateEvent>("Actors", component);
    auto renderable = std::static_pointer_cast<RenderableCreateEvent>(event);
    EXPECT_EQ(event->getEventType(), RenderableCreateEvent::eventType);
    EXPECT_EQ(&renderable->getData(), &component);
    // The layer name is held next to the component reference.
    EXPECT_EQ(renderable->getLayerName(), "Actors");
}
