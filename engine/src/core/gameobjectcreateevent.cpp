#include "gameobjectcreateevent.h"

// Returns the constant key under which the bus dispatches creation events.
unsigned long GameObjectCreateEvent::getEventType() const
{
    return eventType;
}
