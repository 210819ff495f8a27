#pragma once

#include "basicdataevent.h"

class RigidBodyComponent;

// Announces a rigid-body component whose Box2D body has just been made.
class RigidBodyCreateEvent : public BasicDataEvent<RigidBodyComponent&>
{
public:
    static constexpr unsigned long eventType = 0xe377f57c;

    using BasicDataEvent<RigidBodyComponent&>::BasicDataEvent;

    unsigned long getEventType() const override;
};
