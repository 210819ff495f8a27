#include "eventbus.h"

#include "diagnostics.h"
#include "ievent.h"

#include <SFML/System/Err.hpp>

#include <algorithm>

namespace
{

// Raised before each id is handed out, so the first id is 1. Never reset.
unsigned long g_last_listener_id = 0;

// Pops the registration off the calling stack even when its callback throws.
class CallingGuard
{
public:
    CallingGuard(std::vector<const EventBus::ListenerData*>& calling,
                 const EventBus::ListenerData* listener)
        : m_calling(calling)
    {
        m_calling.push_back(listener);
    }
    ~CallingGuard() { m_calling.pop_back(); }
    CallingGuard(const CallingGuard&) = delete;
    CallingGuard& operator=(const CallingGuard&) = delete;

private:
    std::vector<const EventBus::ListenerData*>& m_calling;
};

} // namespace

EventBus& EventBus::getInstance()
{
    static EventBus instance;
    return instance;
}

EventBus::EventBus()
{
    // Deep enough for any nesting the game reaches, so dispatch does not allocate.
    m_calling.reserve(32);
}

unsigned long EventBus::addListener(unsigned long event_type,
                                    std::function<void(std::shared_ptr<IEvent>)> callback)
{
    const unsigned long id = ++g_last_listener_id;
    m_listeners[event_type].push_back(ListenerData{id, std::move(callback)});
    m_listener_types[id] = event_type;
    return id;
}

void EventBus::removeListener(unsigned long listener_id)
{
    auto type_it = m_listener_types.find(listener_id);
    if (type_it == m_listener_types.end())
        return;

    const unsigned long event_type = type_it->second;
    auto list_it = m_listeners.find(event_type);
    if (list_it == m_listeners.end())
    {
        diag::report("engine/src/eventbus", 67,
                     "Possible error: did not find event type in m_listener list.");
        return;
    }

    std::list<ListenerData>& listeners = list_it->second;
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [listener_id](const ListenerData& l) { return l.m_id == listener_id; });
    if (it == listeners.end())
    {
        sf::err() << "Possible error: did not find m_listener with this m_id for this event. "
                  << listener_id << " " << event_type << std::endl;
        return;
    }

    if (isBeingCalled(&*it))
    {
        // A walk stands on this entry: leave it in place with the id 0, which no
        // walk calls; the walk that called it erases it when it steps on.
        it->m_id = 0;
        it->m_callback = nullptr;
    }
    else
    {
        listeners.erase(it);
    }
    m_listener_types.erase(type_it);
    sf::err() << "Removed m_listener with given m_id. " << listener_id << std::endl;
}

void EventBus::fireEvent(const std::shared_ptr<IEvent>& event)
{
    auto list_it = m_listeners.find(event->getEventType());
    if (list_it == m_listeners.end())
        return;

    // The live list, not a snapshot: a listener appended meanwhile is reached before
    // end(), which a std::list keeps fixed. The map may grow during the walk without
    // moving the list.
    std::list<ListenerData>& listeners = list_it->second;
    auto it = listeners.begin();
    while (it != listeners.end())
    {
        if (it->m_id == 0)
        {
            // Removed while an outer dispatch is calling it.
            ++it;
            continue;
        }
        {
            CallingGuard guard(m_calling, &*it);
            // A copy, so a listener that changes its captured state, or removes
            // itself, does not affect the callback that is running.
            ListenerData listener = *it;
            listener.m_callback(event);
        }
        auto current = it++;
        if (current->m_id == 0 && !isBeingCalled(&*current))
            listeners.erase(current);
    }
}

void EventBus::queueEvent(const std::shared_ptr<IEvent>& event)
{
    m_queues[m_active_queue].push(event);
}

void EventBus::update(float /*dt*/)
{
    const int queue = m_active_queue;
    while (!m_queues[queue].empty())
    {
        std::shared_ptr<IEvent> event = m_queues[queue].front();
        m_queues[queue].pop();
        fireEvent(event);
    }
    m_active_queue = (queue + 1) % 2;
}

bool EventBus::isBeingCalled(const ListenerData* listener) const
{
    return std::find(m_calling.begin(), m_calling.end(), listener) != m_calling.end();
}
