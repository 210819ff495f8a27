/*
 * Builds the event announcing a render component together with the name of its render layer.
 */
#include "renderablecreateevent.h"

#include <utility>

RenderableCreateEvent::RenderableCreateEvent(std::string layer_name, IRenderComponent& component)
    : BasicDataEvent(component), m_layer_name(std::move(layer_name))
{
}

unsigned long RenderableCreateEvent::getEventType() const
{
    return eventType;
}
