/*
 * Builds the arena from a parsed TMX map. loadTileLayers loads one texture per tileset, cuts each
 * drawable cell into a positioned sprite and gives every layer to one TileMap object. loadObjects
 * walks the object groups, making characters through the factory and static colliders by hand.
 * Objects are announced on the event bus as they are made. Bad data is reported on sf::err and
 * then skipped or replaced by a default, so the load goes on.
 */
#include "tilemaploader.h"

#include "collidercomponent.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectcreateevent.h"
#include "gameobjectfactory.h"
#include "physicsmanager.h"
#include "renderablecreateevent.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "tilelayerrendercomponent.h"
#include "tilesetindex.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include <box2d/box2d.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace
{

// Reads a decimal int the way std::stoi does (leading blanks, a sign, digits up to the
// first other character) but reports failure instead of throwing.
bool parseInt(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so it is cleared first, and the long result is also
    // checked against int's range. "12abc" gives 12, while "abc" or an empty string fails and
    // leaves value unchanged.
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Reads a float the way std::stof does, reporting failure instead of throwing.
bool parseFloat(const std::string& text, float& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // "1.5kg" gives 1.5; "1e50" overflows float and fails.
    const float parsed = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE)
        return false;
    value = parsed;
    return true;
}

// The editor keeps a tile's flips and turns in the top bits of its id.
bool hasFlipBits(int gid)
{
    // The id arrives as an int, so a set top bit makes it negative; the cast lets the top three
    // bits be tested directly.
    return (static_cast<std::uint32_t>(gid) & 0xE0000000u) != 0;
}

// One line for the cells of a layer skipped for one reason, if any.
void reportSkipped(const NLTmxMapLayer& layer, int count, const char* reason)
{
    if (count > 0)
        sf::err() << "Layer " << layer.name << ": skipped " << count << " cells " << reason
                  << std::endl;
}

void reportBadNumber(const NLTmxMapObject& object, const NLTmxMapObjectProperty& property,
                     const char* fallback)
{
    sf::err() << "Map object \"" << object.name << "\": property " << property.name
              << " is not a usable number (\"" << property.value << "\"), using " << fallback
              << std::endl;
}

} // namespace

void loadTileLayers(NLTmxMap* map, const std::string& resourcePath, SpriteManager& spriteManager)
{
    sf::err() << "Load tilemap with size: " << map->width << ", " << map->height
              << " and tile-size: " << map->tileWidth << ", " << map->tileHeight << std::endl;
    spriteManager.setTileSize(sf::Vector2<int>(map->tileWidth, map->tileHeight));

    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> tileSets;
    for (NLTmxMapTileset* tileset : map->tilesets)
    {
        sf::err() << "Load tileset: " << tileset->name << " width filename: " << tileset->filename
                  << " and tile-size: " << tileset->tileWidth << ", " << tileset->tileHeight
                  << std::endl;
        auto texture = std::make_shared<sf::Texture>();
        const std::string path = resourcePath + tileset->filename;
        // A failed load still stores the empty texture, so its cells are later counted as too
        // narrow instead of failing the lookup.
        if (!texture->loadFromFile(path))
            sf::err() << "Could not load texture " << path << std::endl;
        // Tilesets are keyed by name, so a repeated name keeps only the last texture, and every
        // tileset of that name draws from it.
        tileSets[tileset->name] = texture;
    }
    spriteManager.setTileSets(tileSets);

    const int tileWidth = map->tileWidth;
    const int tileHeight = map->tileHeight;
    // Many tilesets must not make every cell walk the list.
    const tmx::TilesetIndex tilesetOf(*map);
    // The texture of the last tileset drawn from, so a cell costs no name lookup.
    const NLTmxMapTileset* textureOwner = nullptr;
    const sf::Texture* texture = nullptr;
    // There is one entry per map layer, in map order, even for a layer left without tiles.
    std::vector<TileLayer> tile_layers(map->layers.size());
    for (std::size_t i = 0; i < map->layers.size(); ++i)
    {
        const NLTmxMapLayer* layer = map->layers[i];
        sf::err() << "Load layer: " << layer->name << " with width: " << layer->width
                  << " and height: " << layer->height << std::endl;

        TileLayer& tileLayer = tile_layers[i];
        tileLayer.name = layer->name;
        tileLayer.dimension = sf::Vector2<int>(layer->width, layer->height);
        tileLayer.tile_size = sf::Vector2<int>(tileWidth, tileHeight);

        // Cells that cannot be drawn are skipped and counted, one line per layer.
        int flipped = 0;
        int withoutTileset = 0;
        int tooNarrow = 0;
        int beyondPicture = 0;
        // Missing data or a non-positive size leaves the layer empty.
        const long cellCount = layer->data && layer->width > 0 && layer->height > 0
                                   ? static_cast<long>(layer->width) * layer->height
                                   : 0;
        for (long j = 0; j < cellCount; ++j)
        {
            const int gid = layer->data[j];
            // Id 0 is an empty cell and is not counted as skipped.
            if (gid == 0)
                continue;
            if (hasFlipBits(gid))
            {
                ++flipped;
                continue;
            }

            const NLTmxMapTileset* tileset = tilesetOf.find(gid);
            // 64 bits: a tileset may start anywhere in the range of int.
            const long long localId =
                tileset ? static_cast<long long>(gid) - tileset->firstGid : -1;
            // A null tileset, or an id below its first id, counts as without tileset. With a first
            // id of 1, id 1 is local tile 0.
            if (localId < 0)
            {
                ++withoutTileset;
                continue;
            }
            if (tileset != textureOwner)
            {
                texture = tileSets.at(tileset->name).get();
                textureOwner = tileset;
            }
            // A 256-pixel-wide picture with 32-pixel tiles holds 8 tiles per row; a picture
            // narrower than one tile holds none.
            const long long tilesPerRow = tileWidth > 0 ? texture->getSize().x / tileWidth : 0;
            if (tilesPerRow == 0)
            {
                ++tooNarrow;
                continue;
            }
            // Local tile 10, with 8 tiles per row and 32-pixel tiles, starts at (64, 32). The left
            // edge always fits, because (local % perRow + 1) * width never exceeds perRow * width,
            // so only the bottom edge is tested.
            const long long left = localId % tilesPerRow * tileWidth;
            const long long top = localId / tilesPerRow * tileHeight;
            if (tileHeight <= 0 || top + tileHeight > texture->getSize().y)
            {
                ++beyondPicture;
                continue;
            }

            // Cells run row by row. In a layer 40 cells wide, cell 85 is column 5, row 2, drawn at
            // (160, 64) with 32-pixel tiles.
            const int column = static_cast<int>(j % layer->width);
            const int row = static_cast<int>(j / layer->width);
            const sf::Vector2f position(static_cast<float>(column) * tileWidth,
                                        static_cast<float>(row) * tileHeight);
            const sf::IntRect source(static_cast<int>(left), static_cast<int>(top), tileWidth,
                                     tileHeight);

            auto sprite = std::make_shared<sf::Sprite>();
            sprite->setTexture(*texture, false);
            sprite->setTextureRect(source);
            sprite->setPosition(position);
            // Each tile keeps its cell index alongside its sprite.
            tileLayer.tiles.push_back(Tile{static_cast<int>(j), sprite});
        }
        // The counts are reported once per layer after its cells, so a broken layer prints at most
        // four lines.
        reportSkipped(*layer, flipped, "with the editor's flip bits (flipped tiles are not drawn)");
        reportSkipped(*layer, withoutTileset, "whose id has no tileset");
        reportSkipped(*layer, tooNarrow, "of a tileset whose picture is narrower than one tile");
        reportSkipped(*layer, beyondPicture, "whose tile lies beyond its tileset's picture");
    }

    auto go = std::make_shared<GameObject>("TileMap");
    // The TileMap object is announced before its layers are added, and it is initialised only
    // after all of them.
    EventBus::getInstance().fireEvent(std::make_shared<GameObjectCreateEvent>(go));
    for (const TileLayer& tileLayer : tile_layers)
    {
        auto layer_comp =
            std::make_shared<TileLayerRenderComponent>(go, *spriteManager.getWindow(), tileLayer);
        go->addComponent(layer_comp);
        // Each layer is announced under its own name, together with its render component.
        EventBus::getInstance().fireEvent(
            std::make_shared<RenderableCreateEvent>(tileLayer.name, *layer_comp));
    }
    go->init();
}

void loadObjects(NLTmxMap* map, const std::string& resourcePath, SpriteManager& spriteManager)
{
    // The factory is given this sprite manager before any character is made through it.
    GameObjectFactory::getInstance()->setSpriteManager(&spriteManager);
    for (NLTmxMapObjectGroup* group : map->groups)
    {
        for (NLTmxMapObject* object : group->objects)
        {
            // Objects of any other type are ignored.
            if (object->type == "Character")
                loadCharacter(object, resourcePath);
            else if (object->type == "Collider")
                loadCollider(object);
        }
    }
}

void loadCharacter(NLTmxMapObject* object, const std::string& resourcePath)
{
    // The source rectangle starts at the picture's corner with the object's own size; properties
    // may move its corner.
    sf::IntRect texture_rect(0, 0, object->width, object->height);
    std::string spriteTexture;
    std::string ai;
    int playerIndex = 0;
    int faction = 1;
    float mass = 1.f;

    // Properties apply in list order, so a repeated name keeps its last value.
    for (const NLTmxMapObjectProperty* property : object->properties)
    {
        const std::string& name = property->name;
        if (name == "Texture")
        {
            // The resource path and the value are joined as they are, with no separator added.
            spriteTexture = resourcePath + property->value;
        }
        else if (name == "TextureRectLeft")
        {
            if (!parseInt(property->value, texture_rect.left))
            {
                reportBadNumber(*object, *property, "0");
                // The parsers leave the value untouched on failure, so an earlier duplicate's
                // value is replaced by the fallback here.
                texture_rect.left = 0;
            }
        }
        else if (name == "TextureRectTop")
        {
            if (!parseInt(property->value, texture_rect.top))
            {
                reportBadNumber(*object, *property, "0");
                texture_rect.top = 0;
            }
        }
        else if (name == "InputPlayerIdx")
        {
            if (!parseInt(property->value, playerIndex))
            {
                reportBadNumber(*object, *property, "0");
                playerIndex = 0;
            }
            // Any player index makes the character player controlled. An Input property later in
            // the list replaces that, and one earlier in the list is replaced by it.
            ai = "PlayerControlled";
        }
        else if (name == "Mass")
        {
            if (!parseFloat(property->value, mass))
            {
                reportBadNumber(*object, *property, "1");
                mass = 1.f;
            }
        }
        else if (name == "Input")
        {
            ai = property->value;
        }
        else if (name == "Faction")
        {
            if (!parseInt(property->value, faction))
            {
                reportBadNumber(*object, *property, "1");
                faction = 1;
            }
        }
    }
    // The player index, mass and faction are read for the map's sake; nothing uses them.
    (void)playerIndex;
    (void)mass;
    (void)faction;

    // The object's x and y become the character's position; without a Texture property the path is
    // empty.
    GameObjectFactory::getInstance()->createCharacter(
        sf::Vector2f(static_cast<float>(object->x), static_cast<float>(object->y)), spriteTexture,
        texture_rect, ai);
}

std::shared_ptr<GameObject> loadCollider(NLTmxMapObject* object)
{
    auto game_object = std::make_shared<GameObject>(object->name);
    // The object is announced before it is moved or given components.
    EventBus::getInstance().fireEvent(std::make_shared<GameObjectCreateEvent>(game_object));
    game_object->move(static_cast<float>(object->x), static_cast<float>(object->y));

    auto rigid_comp = std::make_shared<RigidBodyComponent>(game_object, b2_staticBody, false);

    // Half extents in metres; the box spans the object's rectangle from the body's origin.
    const double metresPerPixel = PhysicsManager::METERS_PER_PIXEL;
    // A 64 x 32 pixel rectangle gives half extents of 32 and 16 pixels, converted to metres.
    const float hx = static_cast<float>(object->width / 2.0 * metresPerPixel);
    const float hy = static_cast<float>(object->height / 2.0 * metresPerPixel);
    // The rigid body is added first, because the collider is built from it.
    game_object->addComponent(rigid_comp);
    if (PhysicsManager::isSoundBox(hx, hy))
    {
        b2PolygonShape shape;
        // Centring the box at (hx, hy) instead of at zero is what shifts it onto the rectangle.
        shape.SetAsBox(hx, hy, b2Vec2(hx, hy), 0.f);

        b2FixtureDef FixtureDef;
        FixtureDef.shape = &shape;
        FixtureDef.density = 1.f;
        FixtureDef.friction = 0.95f;
        game_object->addComponent(
            std::make_shared<ColliderComponent>(game_object, rigid_comp, FixtureDef));
    }
    else
    {
        // A box without area would block nothing, and Box2D cannot take it soundly.
        sf::err() << "Map object \"" << object->name << "\": collider " << object->width << " x "
                  << object->height << " px has no area, made without a fixture" << std::endl;
    }
    game_object->init();
    // loadObjects ignores the returned object.
    return game_object;
}
