/*
 * Returns the fixed type number listeners use to pick rigid-body removal events.
 */
#include "rigidbodyremoveevent.h"

unsigned long RigidBodyRemoveEvent::getEventType() const
{
    return eventType;
}
