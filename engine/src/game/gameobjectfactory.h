#pragma once

#include "characterstats.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

class ColliderComponent;
class GameObject;
class RigidBodyComponent;
class SpriteManager;
class SpriteRenderComponent;

// Builds the game's objects by archetype. Every archetype maker names its object after
// the archetype plus a program-wide running number (never reset, so ids stay unique
// for the whole run), announces the object, adds its components in a fixed order
// (the order of their init() and of every update), announces each render component
// on its layer right after adding it, and initialises the object last.
//
// The factory owns nothing it builds: the state's game-object manager and whoever
// keeps a returned pointer do.
class GameObjectFactory
{
public:
    static GameObjectFactory* getInstance();

    // The sprite manager whose window every sprite made here draws into; not owned.
    void setSpriteManager(SpriteManager* sprite_manager);

    // A new object at position, announced with a GameObjectCreateEvent.
    std::shared_ptr<GameObject> createGameObject(sf::Vector2f position, std::string name);
    // A sprite showing texture_rect of the picture; neither added nor announced.
    // Empty when no sprite manager has been set.
    std::shared_ptr<SpriteRenderComponent> createSpriteComponent(std::string path,
                                                                 std::shared_ptr<GameObject> object,
                                                                 sf::IntRect texture_rect);
    // A fixture covering box (pixels, relative to the object) on the body; density 1,
    // friction 0.95. Not added to the object.
    std::shared_ptr<ColliderComponent> createBoxCollider(sf::IntRect box,
                                                         std::shared_ptr<GameObject> object,
                                                         std::shared_ptr<RigidBodyComponent> body,
                                                         bool sensor);

    // A character whose feet stand at position; control is "PlayerControlled",
    // "BasicRanged" or anything else (no controller). Empty when no sprite manager has
    // been set.
    std::shared_ptr<GameObject> createCharacter(sf::Vector2f position, std::string texturePath,
                                                sf::IntRect textureRect, std::string control);
    // One cast, at the caster's position, with the caster's current numbers; the
    // velocity of stats (the aim) must be non-zero.
    void createAbility(sf::Vector2f position, CharacterStats stats);
    // A projectile that flies from position to position + velocity (non-zero) when
    // input is "BasicMove"; any other input gives one that stays put.
    std::shared_ptr<GameObject> createProjectile(sf::Vector2f position, std::string texturePath,
                                                 sf::IntRect textureRect, std::string input,
                                                 sf::Vector2f velocity);
    // A stat pick-up whose picture's bottom centre stands at position.
    void createItem(sf::Vector2f position, std::string texturePath, sf::IntRect rect,
                    CharacterStats stats);
    // A picture centred on position, on the layer "Occlusion_top".
    void createTexture(sf::Vector2f position, std::string path, sf::IntRect textureRect);
    // A static sensor box from position to (width, height) pixels right of and below it.
    void createTrigger(sf::Vector2f position, sf::IntRect box);
    // A static solid box from position to (width, height) pixels right of and below it.
    void createCollider(sf::Vector2f position, sf::IntRect box);

private:
    void createStaticBox(sf::Vector2f position, sf::IntRect box, bool sensor);
    // Reports and returns false when no sprite manager has been set.
    bool checkSpriteManager();

    SpriteManager* m_sprite_manager = nullptr; // Not owned; set by the arena and the map loader
};
