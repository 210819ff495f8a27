/*
 * Turns one frame of input into a movement direction, any dodge request and any ability cast, then
 * passes the direction to moveInDirection before the base class's update. The gamepad path reads
 * the left stick for movement, the Z axis as a pair of triggers and the U/V stick for aim. The
 * keyboard path sums action keys and aims from the window centre to the mouse.
 */
#include "playermovecomponent.h"

#include "abilitycomponent.h"
#include "gameobject.h"
#include "inputmanager.h"
#include "spriterendercomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/Transform.hpp>
#include <SFML/Window/Joystick.hpp>

namespace
{
// Gamepad thresholds, in the joystick's axis units (-100 to 100).
constexpr float stick_dead_zone = 20.f;
constexpr float trigger_threshold = 50.f;
// Length of the indicator picture at scale 1; the gamepad path scales it to the reach.
constexpr float indicator_length = 500.f;
// The mouse aims from the centre of the 1920 x 1080 window, where the player stands.
const sf::Vector2f screen_centre(960.f, 540.f);
} // namespace

PlayerMoveComponent::PlayerMoveComponent(std::shared_ptr<GameObject> owner,
                                         RigidBodyComponent& body, int inputIndex,
                                         SpriteRenderComponent& indicator)
    : CharacterCommandComponent(std::move(owner), body, 0), m_input_index(inputIndex),
      m_indicator(indicator)
{
}

bool PlayerMoveComponent::init()
{
    return true;
}

void PlayerMoveComponent::update(float dt)
{
    sf::Vector2f movementDirection(0.f, 0.f);
    // While pad 0 is connected, the keyboard and mouse are not read at all.
    if (sf::Joystick::isConnected(0))
        readGamepad(movementDirection);
    else
        readKeyboardAndMouse(movementDirection);

    moveInDirection(movementDirection);
    CharacterCommandComponent::update(dt);
}

void PlayerMoveComponent::readGamepad(sf::Vector2f& movementDirection)
{
    movementDirection = sf::Vector2f(sf::Joystick::getAxisPosition(0, sf::Joystick::X),
                                     sf::Joystick::getAxisPosition(0, sf::Joystick::Y));
    // A stick at (15, 10) has a length of about 18, which is under 20, so the character stands
    // still.
    if (VectorAlgebra2D::length(movementDirection) < stick_dead_zone)
        movementDirection = sf::Vector2f(0.f, 0.f);

    // A dodge needs the trigger past 50 and a tilted stick, so it always has a direction.
    if (sf::Joystick::getAxisPosition(0, sf::Joystick::Z) > trigger_threshold &&
        VectorAlgebra2D::length(movementDirection) >= stick_dead_zone)
        requestDodge();

    const sf::Vector2f targeting(sf::Joystick::getAxisPosition(0, sf::Joystick::U),
                                 sf::Joystick::getAxisPosition(0, sf::Joystick::V));
    const bool aiming = VectorAlgebra2D::length(targeting) >= stick_dead_zone;

    std::shared_ptr<GameObject> owner = getGameObject();
    std::shared_ptr<AbilityComponent> ability =
        owner ? owner->getComponent<AbilityComponent>() : nullptr;

    // Dodge and cast share the Z axis, so one frame can do at most one of them.
    if (sf::Joystick::getAxisPosition(0, sf::Joystick::Z) < -trigger_threshold && aiming && ability)
        ability->use(targeting);

    if (aiming)
    {
        // With a projectile speed of 1000 the indicator is scaled to 2, twice its 500-pixel
        // picture; without an ability it stays at scale 1.
        const float reach = ability ? ability->getStats().projectile_speed : indicator_length;
        m_indicator.setVisible(true);
        m_indicator.setLocalTransform(sf::Transform().scale(reach / indicator_length, 1.f));
        m_indicator.setParentTransform(sf::Transform().rotate(VectorAlgebra2D::angle(targeting)));
    }
    else
    {
        m_indicator.setVisible(false);
    }
}

void PlayerMoveComponent::readKeyboardAndMouse(sf::Vector2f& movementDirection)
{
    InputManager* input = InputManager::getInstance();
    // Opposing keys cancel each other, and two keys give an unnormalised diagonal such as (1, -1).
    if (input->isKeyDown("right", m_input_index))
        movementDirection.x += 1.f;
    if (input->isKeyDown("left", m_input_index))
        movementDirection.x -= 1.f;
    if (input->isKeyDown("up", m_input_index))
        movementDirection.y -= 1.f;
    if (input->isKeyDown("down", m_input_index))
        movementDirection.y += 1.f;

    if (input->isKeyDown("dodge", m_input_index))
        requestDodge();

    // A mouse at (1060, 540) aims along (100, 0); the aim's length is passed to the ability
    // unchanged.
    const sf::Vector2f targeting = input->getMousePosition() - screen_centre;
    if (VectorAlgebra2D::squaredLength(targeting) == 0.f)
    {
        // Nothing to aim at: no direction, so no indicator and no cast.
        m_indicator.setVisible(false);
        return;
    }

    m_indicator.setVisible(true);
    m_indicator.setLocalTransform(sf::Transform().rotate(VectorAlgebra2D::angle(targeting)));
    // The ability is looked up on each cast, and the cast is skipped when the owner or the ability
    // is gone.
    if (input->isKeyDown("castprimary", m_input_index))
    {
        std::shared_ptr<GameObject> owner = getGameObject();
        std::shared_ptr<AbilityComponent> ability =
            owner ? owner->getComponent<AbilityComponent>() : nullptr;
        if (ability)
            ability->use(targeting);
    }
}
