#pragma once

#include "icomponent.h"

#include <memory>

class GameObject;

// Marks the player's character, so the arena can tell when the player is removed.
class PlayerMeComponent : public IComponent
{
public:
    explicit PlayerMeComponent(std::shared_ptr<GameObject> owner);

    bool init() override;
    void update(float dt) override;
};
