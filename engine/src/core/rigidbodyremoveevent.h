#pragma once

#include "basicdataevent.h"

class RigidBodyComponent;

// Announces a rigid-body component that is being destroyed. The component is in the
// middle of its destructor: listeners may only compare its address, never call it.
class RigidBodyRemoveEvent : public BasicDataEvent<RigidBodyComponent&>
{
public:
    static constexpr unsigned long eventType = 0x462a401e;

    using BasicDataEvent<RigidBodyComponent&>::BasicDataEvent;

    unsigned long getEventType() const override;
};
