/*
 * Returns the fixed type number listeners use to pick rigid-body creation events.
 */
#include "rigidbodycreateevent.h"

unsigned long RigidBodyCreateEvent::getEventType() const
{
    return eventType;
}
