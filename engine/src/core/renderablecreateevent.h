#pragma once

#include "basicdataevent.h"

#include <string>

class IRenderComponent;

// Announces a render component that has just been added to its object, with the
// render layer it draws on.
class RenderableCreateEvent : public BasicDataEvent<IRenderComponent&>
{
public:
    static constexpr unsigned long eventType = 0x9ba51ce7;

    RenderableCreateEvent(std::string layer_name, IRenderComponent& component);

    unsigned long getEventType() const override;

    std::string getLayerName() const { return m_layer_name; }

private:
    std::string m_layer_name; // The render layer the component belongs on
};
