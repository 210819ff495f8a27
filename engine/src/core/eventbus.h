#pragma once

#include <functional>
#include <list>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

class IEvent;

// The program-wide publish/subscribe hub. A fired event is delivered at once, on the
// calling thread, to every listener registered for its type, in registration order.
// Dispatch is re-entrant: a listener may fire further events (delivered completely
// before it goes on) and add or remove listeners; a listener added for the type
// being dispatched is called for the current event too. Main thread only.
class EventBus
{
public:
    // One registration.
    struct ListenerData
    {
        unsigned long m_id;                                      // 0 once removed mid-call
        std::function<void(std::shared_ptr<IEvent>)> m_callback; // Gets its own event pointer
    };

    static EventBus& getInstance();

    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // Registers the callback for one event type.
    // @return the listener id: 1 for the first registration of the run, then one
    // more for each; never reused.
    unsigned long addListener(unsigned long event_type,
                              std::function<void(std::shared_ptr<IEvent>)> callback);

    // Unregisters the listener. Unknown ids are ignored silently. A listener may
    // remove itself while it is being called; it is not called again.
    void removeListener(unsigned long listener_id);

    // Delivers the event to the listeners of its type and returns after the last.
    // @param event must not be empty.
    void fireEvent(const std::shared_ptr<IEvent>& event);

    // Keeps the event for the next update().
    void queueEvent(const std::shared_ptr<IEvent>& event);

    // Delivers the queued events, including those queued while it runs, then
    // switches the queue that receives new events. The frame time is not used.
    void update(float dt);

private:
    EventBus();

    // A registration that is being called (at any depth of dispatch) is not erased
    // at once, since a walk stands on it; see removeListener().
    bool isBeingCalled(const ListenerData* listener) const;

    int m_active_queue = 0;                          // Receives queued events; 0 or 1
    std::queue<std::shared_ptr<IEvent>> m_queues[2]; // Deferred events
    std::unordered_map<unsigned long, std::list<ListenerData>> m_listeners; // By event type
    std::unordered_map<unsigned long, unsigned long> m_listener_types;      // Listener id -> type
    std::vector<const ListenerData*>
        m_calling; // Registrations whose callback runs, outermost first
};
