#pragma once

#include "basicdataevent.h"

#include <memory>

class GameObject;

// Announces a game object that has just been made; the current state's
// GameObjectManager stores it.
class GameObjectCreateEvent : public BasicDataEvent<std::shared_ptr<GameObject>>
{
public:
    static constexpr unsigned long eventType = 0xdec71435;

    using BasicDataEvent<std::shared_ptr<GameObject>>::BasicDataEvent;

    unsigned long getEventType() const override;
};
