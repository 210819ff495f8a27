#pragma once

#include "charactercommandcomponent.h"

#include <memory>

class GameObject;
class RigidBodyComponent;
class SpriteRenderComponent;

// Steers the player's character from its input: gamepad 0 while it is connected,
// otherwise the keyboard actions of one player and the mouse. Also aims, casts and
// turns the targeting indicator. The owner must carry an AbilityComponent.
class PlayerMoveComponent : public CharacterCommandComponent
{
public:
    // The indicator is a sprite of the same object; it must live as long as this component.
    PlayerMoveComponent(std::shared_ptr<GameObject> owner, RigidBodyComponent& body, int inputIndex,
                        SpriteRenderComponent& indicator);

    bool init() override;
    void update(float dt) override;

private:
    void readGamepad(sf::Vector2f& movementDirection);
    void readKeyboardAndMouse(sf::Vector2f& movementDirection);

    int m_input_index;                  // Player index of the keyboard actions (0 to 3)
    SpriteRenderComponent& m_indicator; // Targeting indicator; owned by the same object
};
