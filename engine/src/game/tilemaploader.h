#pragma once

#include "nltmxmap.h"

#include <memory>
#include <string>

class GameObject;
class SpriteManager;

// Turns a read map into game objects: tileset pictures become textures kept by the
// sprite manager, every tile layer a render layer of the same name, "Character"
// objects characters and "Collider" objects static boxes. The loader keeps nothing;
// the map may be deleted once loadTileLayers and loadObjects have returned.

// Builds the "TileMap" object with one tile-layer component per map layer. The sprite
// manager must be initialised so that it hears the components' announcements.
void loadTileLayers(NLTmxMap* map, const std::string& resourcePath, SpriteManager& spriteManager);

// Makes the factory draw into spriteManager's window, then builds the map's characters
// and colliders in document order.
void loadObjects(NLTmxMap* map, const std::string& resourcePath, SpriteManager& spriteManager);

// One "Character" object: its picture, texture rectangle and control text from its
// properties. A property that is not a number is reported and its default used.
void loadCharacter(NLTmxMapObject* object, const std::string& resourcePath);

// One "Collider" object: a static box over the object's rectangle, named after the object.
std::shared_ptr<GameObject> loadCollider(NLTmxMapObject* object);
