#pragma once

// An event travelling over the EventBus. The bus routes an event by the type id it
// reports; a listener registered for that id may static_pointer_cast the event back
// to its concrete class without a check.
class IEvent
{
public:
    virtual ~IEvent() = default;

    // The id of the event's class; the same value as the class's `eventType`.
    virtual unsigned long getEventType() const = 0;
};
