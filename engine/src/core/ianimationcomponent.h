#pragma once

#include "icomponent.h"

#include <memory>

class GameObject;

// A component that animates something each update.
class IAnimationComponent : public IComponent
{
public:
    explicit IAnimationComponent(std::shared_ptr<GameObject> owner);
    virtual ~IAnimationComponent() = default;
};
