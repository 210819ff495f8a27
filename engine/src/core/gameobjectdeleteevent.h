#pragma once

#include "basicdataevent.h"

#include <memory>

class GameObject;

// Announces a game object just before its manager erases it. The event keeps the
// object alive while it is dispatched, so listeners can still read its components.
class GameObjectDeleteEvent : public BasicDataEvent<std::shared_ptr<GameObject>>
{
public:
    static constexpr unsigned long eventType = 0x968e34d1;

    using BasicDataEvent<std::shared_ptr<GameObject>>::BasicDataEvent;

    unsigned long getEventType() const override;
};
