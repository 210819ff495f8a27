#pragma once

#include "icomponent.h"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class GameObject;
class RigidBodyComponent;

// Moves a character: every update pushes its rigid body toward the destination until
// the character is within 20 pixels of it, six times as hard while a dodge runs.
// Base of the player and AI controllers, which run their own logic and then this
// update. Also keeps the program-wide registry of every character's controller (for
// nearest-enemy searches) and the game's one source of random fractions.
class CharacterCommandComponent : public IComponent
{
public:
    using Registry = std::vector<std::shared_ptr<CharacterCommandComponent>>;

    CharacterCommandComponent(std::shared_ptr<GameObject> object, RigidBodyComponent& body,
                              int team);
    ~CharacterCommandComponent() override;

    // Always false: only the controllers built on this class are initialised.
    bool init() override;
    void update(float dt) override;

    // The registry shares ownership of what it lists; an entry outlives its object
    // (its weak pointer then expires) until clearRegistry().
    static void addToRegistry(std::shared_ptr<CharacterCommandComponent> component);
    // Empties the registry; an absent registry stays absent.
    static void clearRegistry();
    // Null until the first addToRegistry().
    static std::shared_ptr<Registry> getRegistry();

    // Nearest registered character of another team whose object still exists,
    // closer than one million pixels; ties go to the entry registered first.
    // Empty when there is none.
    std::shared_ptr<CharacterCommandComponent> getNearestEnemy();
    // As getNearestEnemy(), for the own team (the own entry included).
    std::shared_ptr<CharacterCommandComponent> getNearestAlly();

    // Destination 1000 pixels along the direction; a zero direction stops the character.
    void moveInDirection(sf::Vector2f direction);
    void setDestination(sf::Vector2f position);
    sf::Vector2f getPosition();
    // The body's speed in pixels per second.
    float getSpeed();
    bool hasArrived();

    // Taken by the next update that finds the character away from its destination.
    void requestDodge();
    void startDodge();
    void updateDodgeCooldown(float dt);
    bool isDodging();

    void setPostFireTimer(float seconds);

    // A random fraction from 0 to 1, both ends included. Every random draw of the
    // gameplay goes through here, so the order of draws decides what happens.
    static float random01();

    void printDodgeDebug();

protected:
    RigidBodyComponent& m_rigid_body; // The character's body, pushed toward the destination
    sf::Vector2f m_destination;       // World pixels
    bool m_arrived;                   // The last update found the character within 20 px
    float m_dodge_cooldown;           // Counts down by 100 per second while a dodge runs or cools
    float m_dodge_cooldown_max;       // Where the counter starts a dodge
    float m_post_fire_timer;          // Seconds left of the period after a cast
    bool m_ready_to_dodge;            // A requested dodge may start
    bool m_dodge_requested;           // Requested and not yet taken
    int m_team;                       // 0 the player, 1 the ranged enemies

private:
    std::shared_ptr<CharacterCommandComponent> findNearest(bool same_team);
};
