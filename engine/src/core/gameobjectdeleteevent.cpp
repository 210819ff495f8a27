#include "gameobjectdeleteevent.h"

// Returns the constant key under which the bus dispatches deletion events.
unsigned long GameObjectDeleteEvent::getEventType() const
{
    return eventType;
}
