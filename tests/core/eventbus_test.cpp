/*
 * Tests the program-wide EventBus: listener ids, delivery order, nested fires, adding and removing
 * listeners during dispatch, queued delivery through update(), copies of callbacks, and
 * exceptions. The fixture registers through listen(), which records every id so that the
 * destructor can remove them all. Each test draws its event types from freshType(), so listeners
 * left by other tests never see its events. Removals write to the error log, so the fixture owns a
 * DiagnosticCapture whose errors() the tests compare exactly.
 */
#include "diagnosticcapture.h"
#include "eventbus.h"
#include "ievent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// An event of any type number, so each test works on types nobody else uses.
class TestEvent : public IEvent
{
public:
    explicit TestEvent(unsigned long type) : m_type(type) {}
    // Reports whatever type number it was built with, so one class serves every test.
    unsigned long getEventType() const override { return m_type; }

private:
    unsigned long m_type;
};

using Callback = std::function<void(std::shared_ptr<IEvent>)>;

// The bus is program-wide: every test takes fresh event types and removes what it
// registered, inside a capture because removals are logged.
class EventBusTest : public ::testing::Test
{
protected:
    // The destructor body runs before the members, so m_capture still catches these removal logs.
    // Ids that a test already removed are passed again; the bus ignores unknown ids, as tested
    // below.
    ~EventBusTest() override
    {
        for (unsigned long id : m_ids)
            m_bus.removeListener(id);
    }

    static unsigned long freshType()
    {
        // A single counter for the whole run: each call returns one more than the last, so no two
        // tests share a type.
        static unsigned long last = 0x7e570000;
        return ++last;
    }

    unsigned long listen(unsigned long type, Callback callback)
    {
        // Recorded before returning, so cleanup covers listeners added from inside callbacks as
        // well.
        m_ids.push_back(m_bus.addListener(type, std::move(callback)));
        return m_ids.back();
    }

    // fireEvent delivers synchronously; the tests read m_log right after it.
    void fire(unsigned long type) { m_bus.fireEvent(std::make_shared<TestEvent>(type)); }

    // A listener that appends its name to the log.
    Callback logAs(const std::string& name)
    {
        // name is captured by value, so the callback outlives the caller's string.
        return [this, name](std::shared_ptr<IEvent>) { m_log.push_back(name); };
    }

    EventBus& m_bus = EventBus::getInstance();
    DiagnosticCapture m_capture;
    std::vector<unsigned long> m_ids;
    std::vector<std::string> m_log;
};

} // namespace

TEST(EventBusIds, FirstIdOfTheRunIsOne)
{
    // A fresh process, so no other test has taken ids yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process. The threadsafe style re-runs the test binary for just
    // this test, so the singleton there has given out no ids yet. Exit code 0 means the first two
    // ids were 1 and 2.
    EXPECT_EXIT(
        {
            EventBus& bus = EventBus::getInstance();
            const unsigned long first = bus.addListener(1, [](std::shared_ptr<IEvent>) {});
            const unsigned long second = bus.addListener(2, [](std::shared_ptr<IEvent>) {});
            std::exit(first == 1 && second == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EventBusTest, IdsCountUpAcrossTypesAndAreNeverReused)
{
    const unsigned long a = listen(freshType(), logAs("a"));
    const unsigned long b = listen(freshType(), logAs("b"));
    // Ids come from one counter across all types, not one per type.
    EXPECT_EQ(b, a + 1);
    m_bus.removeListener(b);
    // Removing b does not free its id for reuse: the next one is still b + 1.
    EXPECT_EQ(listen(freshType(), logAs("c")), b + 1);
}

TEST_F(EventBusTest, DeliversInRegistrationOrderWithTheSameEvent)
{
    const unsigned long type = freshType();
    std::vector<const IEvent*> received;
    for (const char* name : {"1", "2", "3"})
    {
        listen(type,
               [this, name, &received](std::shared_ptr<IEvent> event)
               {
                   m_log.push_back(name);
                   received.push_back(event.get());
               });
    }
    // The same callback twice: two registrations, two calls.
    const Callback twice = logAs("twice");
    listen(type, twice);
    listen(type, twice);
    listen(freshType(), logAs("other type"));

    const auto event = std::make_shared<TestEvent>(type);
    m_bus.fireEvent(event);
    fire(type);

    // Each fire calls the five listeners of the type in registration order, and the listener of
    // the other type never runs.
    EXPECT_EQ(m_log, (std::vector<std::string>{"1", "2", "3", "twice", "twice", "1", "2", "3",
                                               "twice", "twice"}));
    // Three recording listeners times two fires. The first three hold the exact event passed to
    // fireEvent, so the bus passes the same object on.
    ASSERT_EQ(received.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(received[i], event.get());
}

TEST_F(EventBusTest, NestedEventsAreDeliveredBeforeTheListenerGoesOn)
{
    const unsigned long outer = freshType();
    const unsigned long inner = freshType();
    listen(outer,
           [this, inner](std::shared_ptr<IEvent>)
           {
               m_log.push_back("outer begins");
               fire(inner);
               m_log.push_back("outer ends");
           });
    listen(outer, logAs("outer second"));
    listen(inner, logAs("inner"));

    fire(outer);
    // The inner fire is delivered in full inside the first listener, before it goes on, and the
    // outer dispatch then carries on to its second listener.
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"outer begins", "inner", "outer ends", "outer second"}));
}

TEST_F(EventBusTest, ListenerAddedDuringDispatchOfItsTypeIsCalledForThatEvent)
{
    const unsigned long type = freshType();
    bool added = false;
    listen(type,
           [&](std::shared_ptr<IEvent>)
           {
               m_log.push_back("adder");
               if (added)
                   return;
               added = true;
               // Many new types grow the map of types under the walk.
               for (int i = 0; i < 200; ++i)
                   listen(freshType(), logAs("never"));
               listen(type, logAs("added"));
           });
    listen(type, logAs("second"));

    fire(type);
    // "added" runs in the same dispatch, after the listeners that were already there; no "never"
    // listener runs, since their types were never fired.
    EXPECT_EQ(m_log, (std::vector<std::string>{"adder", "second", "added"}));
}

TEST_F(EventBusTest, RemovalDuringDispatch)
{
    const unsigned long type = freshType();
    unsigned long later = 0;
    unsigned long earlier = 0;
    earlier = listen(type, logAs("earlier"));
    listen(type,
           [&](std::shared_ptr<IEvent>)
           {
               m_log.push_back("remover");
               m_bus.removeListener(earlier); // already called
               // earlier has already run, so this dispatch is unchanged by its removal. later is
               // skipped because it is removed before it is reached.
               m_bus.removeListener(later);   // not reached yet
           });
    later = listen(type, logAs("later"));
    listen(type, logAs("last"));

    fire(type);
    fire(type);
    // In the second fire, both removals name ids that are already gone and are ignored.
    EXPECT_EQ(m_log, (std::vector<std::string>{"earlier", "remover", "last", "remover", "last"}));
}

TEST_F(EventBusTest, ListenerMayRemoveItselfWhileCalled)
{
    const unsigned long type = freshType();
    unsigned long self = 0;
    listen(type, logAs("first"));
    self = listen(type,
                  [&](std::shared_ptr<IEvent>)
                  {
                      m_log.push_back("self");
                      m_bus.removeListener(self);
                      m_bus.removeListener(self); // already gone: ignored
                      listen(type, logAs("added after removal"));
                  });
    listen(type, logAs("third"));

    fire(type);
    // The listener that removed itself does not stop the walk: third still runs, and the listener
    // added after the removal runs in the same dispatch.
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "self", "third", "added after removal"}));
    // Only one log line, so the second removal of the same id logged nothing.
    EXPECT_EQ(m_capture.errors(),
              "Removed m_listener with given m_id. " + std::to_string(self) + "\n");

    m_log.clear();
    fire(type);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "third", "added after removal"}));
}

TEST_F(EventBusTest, ListenerRemovedByANestedDispatchOfItsOwnType)
{
    // "outer" is still running in the outer dispatch when the inner one removes it.
    const unsigned long type = freshType();
    int depth = 0;
    unsigned long outer = 0;
    outer = listen(type,
                   [&](std::shared_ptr<IEvent>)
                   {
                       if (depth > 0)
                       {
                           m_log.push_back("outer nested");
                           return;
                       }
                       ++depth;
                       m_log.push_back("outer begins");
                       fire(type);
                       m_log.push_back("outer ends");
                       --depth;
                   });
    listen(type,
           [&](std::shared_ptr<IEvent>)
           {
               m_log.push_back("remover");
               m_bus.removeListener(outer);
           });
    listen(type, logAs("last"));

    fire(type);
    // Trace: outer begins, then its nested fire runs outer (depth 1), the remover (which removes
    // outer while it is still running) and last. After outer ends, the outer dispatch goes on to
    // the remover and last. outer is not called again.
    EXPECT_EQ(m_log, (std::vector<std::string>{"outer begins", "outer nested", "remover", "last",
                                               "outer ends", "remover", "last"}));
    m_log.clear();
    fire(type);
    // outer stays removed once the running call has returned.
    EXPECT_EQ(m_log, (std::vector<std::string>{"remover", "last"}));
}

TEST_F(EventBusTest, RemovedListenerIsSilentAndUnknownIdsAreIgnored)
{
    const unsigned long type = freshType();
    const unsigned long id = listen(type, logAs("removed"));

    m_bus.removeListener(id);
    m_bus.removeListener(id);
    // 0 and the largest value are ids the bus never gave out; they are ignored without a log line.
    m_bus.removeListener(0);
    m_bus.removeListener(0xffffffffUL);
    // Firing a type with an emptied list, or one with no list, delivers nothing and does not fail.
    fire(type);        // the type's list is empty now
    fire(freshType()); // a type that never had a list

    EXPECT_TRUE(m_log.empty());
    // Only the single real removal logs.
    EXPECT_EQ(m_capture.errors(),
              "Removed m_listener with given m_id. " + std::to_string(id) + "\n");
}

TEST_F(EventBusTest, QueuedEventsWaitForUpdate)
{
    const unsigned long type = freshType();
    const unsigned long follow_up = freshType();
    listen(type,
           [this, follow_up](std::shared_ptr<IEvent>)
           {
               m_log.push_back("queued");
               // Queued during update(): still delivered by this update.
               m_bus.queueEvent(std::make_shared<TestEvent>(follow_up));
           });
    listen(follow_up, logAs("follow-up"));

    // An update with nothing queued delivers nothing.
    m_bus.update(0.016f); // nothing queued: delivers nothing
    m_bus.queueEvent(std::make_shared<TestEvent>(type));
    // queueEvent only stores the event; nothing is delivered until update().
    EXPECT_TRUE(m_log.empty());

    m_bus.update(0.016f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"queued", "follow-up"}));

    // The other queue now takes new events; delivery works the same.
    m_log.clear();
    m_bus.queueEvent(std::make_shared<TestEvent>(follow_up));
    m_bus.update(0.016f);
    // The follow-up is delivered by the first of these updates only; the second finds nothing
    // left.
    m_bus.update(0.016f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"follow-up"}));
}

TEST_F(EventBusTest, EachCallRunsAFreshCopyOfTheCallback)
{
    const unsigned long type = freshType();
    std::vector<int> seen;
    // The mutable counter starts at 0 in each copy that is called.
    listen(type, [&seen, count = 0](std::shared_ptr<IEvent>) mutable { seen.push_back(++count); });
    fire(type);
    fire(type);
    // Each fire runs a fresh copy of the stored callback, so the count never passes 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

TEST_F(EventBusTest, ExceptionFromACallbackPassesOutAndTheBusRecovers)
{
    const unsigned long type = freshType();
    bool throwing = true;
    const unsigned long thrower = listen(type,
                                         [&](std::shared_ptr<IEvent>)
                                         {
                                             m_log.push_back("thrower");
                                             if (throwing)
                                                 throw std::runtime_error("boom");
                                         });
    listen(type, logAs("after"));

    EXPECT_THROW(fire(type), std::runtime_error);
    // The exception leaves fire() before the second listener is reached.
    EXPECT_EQ(m_log, (std::vector<std::string>{"thrower"}));

    // The bus no longer thinks the thrower is running: removal erases it at once.
    throwing = false;
    m_log.clear();
    m_bus.removeListener(thrower);
    fire(type);
    EXPECT_EQ(m_log, (std::vector<std::string>{"after"}));
}
