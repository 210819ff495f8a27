#pragma once

#include "icomponent.h"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class GameObject;
class RigidBodyComponent;

// Flies its object to a fixed point and marks it for deletion once within 20 pixels
// of it. Each update pushes the body by the whole remaining vector, so the projectile
// is fastest far from its end point and slows as it closes in.
class ProjectileMoveComponent : public IComponent
{
public:
    using Registry = std::vector<std::shared_ptr<ProjectileMoveComponent>>;

    // offset: the end point relative to where the object stands at init().
    ProjectileMoveComponent(std::shared_ptr<GameObject> owner, RigidBodyComponent& body,
                            sf::Vector2f offset);
    ~ProjectileMoveComponent() override;

    // Turns the offset into a world point; always true.
    bool init() override;
    void update(float dt) override;

    void setDestination(sf::Vector2f point);
    void moveInDirection(sf::Vector2f direction);
    bool hasArrived();

    // The registry shares ownership of every component it lists and is never read by
    // the game; entries outlive their objects.
    static void addToRegistry(std::shared_ptr<ProjectileMoveComponent> component);
    static void clearRegistry();
    // Null until the first addToRegistry().
    static std::shared_ptr<Registry> getRegistry();

private:
    RigidBodyComponent& m_rigid_body; // The body of the same object
    sf::Vector2f m_destination;       // World pixels; the raw offset until init()
    bool m_arrived;                   // Never changed here
    float m_arrival_distance;         // At or below this distance the flight ends
};
