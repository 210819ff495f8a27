/*
 * Checks that loadTileLayers and loadObjects turn a hand-built map record into game objects: a
 * "TileMap" object with one tile-layer component per layer, static collider bodies, and characters
 * whose properties choose controller and picture. Before each test the fixture writes solid
 * pictures to a fresh temporary folder and starts the object and sprite managers, since the
 * loaders' results are read back from them; after it, all of these are torn down again. A
 * DiagnosticCapture around each load collects sf::err lines and assertion reports so the exact
 * messages can be checked. Tests with several cases rebuild the map and restart the object manager
 * between cases, so one case's objects never reach the next.
 */
#include "charactercommandcomponent.h"
#include "collidercomponent.h"
#include "diagnosticcapture.h"
#include "gameobject.h"
#include "gameobjectmanager.h"
#include "nltmxmap.h"
#include "physicsmanager.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "spriterendercomponent.h"
#include "tilelayerrendercomponent.h"
#include "tilemaploader.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Maps are built as records, the way the reader hands them over; pictures are made in
// a folder of the test's own.
class TileMapLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in this writable array with a unique suffix and creates the
        // directory; if it fails, the assertion ends SetUp and gtest skips the test body.
        char pattern[] = "/tmp/tilemaploaderXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The trailing slash matters: pictures are written, and the loaders look them up, by plain
        // concatenation of this folder and a file name, as the missing-picture error line shows.
        folder = std::string(pattern) + "/";
        // Only the sizes matter: 256 x 64 holds 8 x 2 tiles of 32 px, 16 x 16 is narrower than one
        // tile, and 128 x 128 serves as the character picture.
        makePicture("tiles256.png", 256, 64);
        makePicture("narrow.png", 16, 16);
        makePicture("hero.png", 128, 128);
        // Both managers start before any load; TearDown shuts them down in the opposite order.
        objects.init();
        sprites.init();
        // Only the tile size is set on the map; its own width and height stay at the record's
        // defaults.
        map->tileWidth = 32;
        map->tileHeight = 32;
    }

    void TearDown() override
    {
        sprites.shutdown();
        objects.shutdown();
        // Characters put command components into a class-wide list, which is emptied here so one
        // test's characters do not stay listed in the next.
        CharacterCommandComponent::clearRegistry();
        std::system(("rm -rf " + folder).c_str());
    }

    void makePicture(const std::string& name, unsigned width, unsigned height)
    {
        sf::Image image;
        // The colour is irrelevant to the loader; the picture's size is what the tests rely on.
        image.create(width, height, sf::Color::Magenta);
        ASSERT_TRUE(image.saveToFile(folder + name));
    }

    void addTileset(int firstGid, const std::string& name, const std::string& file)
    {
        // Every tileset uses 32 x 32 tiles, the same as the map's tile size set in SetUp.
        auto* tileset = new NLTmxMapTileset;
        tileset->firstGid = firstGid;
        tileset->name = name;
        tileset->tileWidth = 32;
        tileset->tileHeight = 32;
        tileset->filename = file;
        map->tilesets.push_back(tileset);
    }

    void addLayer(const std::string& name, int width, int height, std::vector<int> cells)
    {
        auto* layer = new NLTmxMapLayer;
        layer->name = name;
        layer->width = width;
        layer->height = height;
        // The trailing () zero-fills the cells, so a list shorter than width * height leaves the
        // rest as empty id 0, and an empty list gives a layer with no tiles; the list must be no
        // longer than width * height.
        layer->data = new int[width * height]();
        for (std::size_t i = 0; i < cells.size(); ++i)
            layer->data[i] = cells[i];
        map->layers.push_back(layer);
    }

    NLTmxMapObject* addObject(const std::string& type, const std::string& name, int x, int y,
                              int width, int height,
                              std::vector<std::pair<std::string, std::string>> properties = {})
    {
        // All objects share a single group, created on the first call.
        if (map->groups.empty())
            map->groups.push_back(new NLTmxMapObjectGroup);
        auto* object = new NLTmxMapObject;
        object->type = type;
        object->name = name;
        object->x = x;
        object->y = y;
        object->width = width;
        object->height = height;
        // Properties keep the given order, which matters where a later property decides over an
        // earlier one.
        for (const auto& p : properties)
        {
            auto* property = new NLTmxMapObjectProperty;
            property->name = p.first;
            property->value = p.second;
            object->properties.push_back(property);
        }
        map->groups[0]->objects.push_back(object);
        return object;
    }

    std::vector<std::shared_ptr<TileLayerRenderComponent>> tileLayers()
    {
        // at() throws if no "TileMap" object was made; the components are copied in the list's own
        // order, which the tests expect to follow the map's layer order.
        auto tilemap = objects.getGameObjects().at("TileMap");
        auto list = tilemap->getComponents<TileLayerRenderComponent>();
        return {list->begin(), list->end()};
    }

    std::vector<std::shared_ptr<GameObject>> characters()
    {
        std::vector<std::shared_ptr<GameObject>> found;
        // Characters are found by the "Character" prefix of their id, which they get whatever name
        // the map object carries (one test names it "Odd").
        for (const auto& entry : objects.getGameObjects())
            if (entry.first.rfind("Character", 0) == 0)
                found.push_back(entry.second);
        return found;
    }

    std::string folder;
    sf::RenderWindow window; // never opened: nothing is drawn here
    SpriteManager sprites{&window};
    GameObjectManager objects;
    std::unique_ptr<NLTmxMap> map = std::make_unique<NLTmxMap>();
};

TEST_F(TileMapLoaderTest, EachCellShowsItsTileAtItsPlace)
{
    addTileset(1, "ground", "tiles256.png");
    std::vector<int> cells(30, 0);
    cells[23] = 10; // 8 tiles per row: local id 9 is column 1, row 1 of the picture
    cells[2] = 1;
    addLayer("Background", 10, 3, cells);
    addLayer("Empty", 10, 3, {});

    DiagnosticCapture capture;
    loadTileLayers(map.get(), folder, sprites);

    const auto layers = tileLayers();
    ASSERT_EQ(layers.size(), 2u);
    const TileLayer& ground = layers[0]->getLayer();
    EXPECT_EQ(ground.name, "Background");
    EXPECT_EQ(ground.dimension, sf::Vector2i(10, 3));
    EXPECT_EQ(ground.tile_size, sf::Vector2i(32, 32));
    ASSERT_EQ(ground.tiles.size(), 2u);
    EXPECT_EQ(ground.tiles[0].index, 2);
    // Cell 2 is column 2 of row 0 in the 10-wide layer: x = 2 * 32 = 64, y = 0.
    EXPECT_EQ(ground.tiles[0].sprite->getPosition(), sf::Vector2f(64.f, 0.f));
    EXPECT_EQ(ground.tiles[0].sprite->getTextureRect(), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(ground.tiles[1].index, 23);
    // Cell 23 is column 3, row 2: (3 * 32, 2 * 32) = (96, 64); the index kept is the cell's
    // position, not its id.
    EXPECT_EQ(ground.tiles[1].sprite->getPosition(), sf::Vector2f(96.f, 64.f));
    EXPECT_EQ(ground.tiles[1].sprite->getTextureRect(), sf::IntRect(32, 32, 32, 32));
    ASSERT_NE(ground.tiles[1].sprite->getTexture(), nullptr);
    EXPECT_EQ(ground.tiles[1].sprite->getTexture()->getSize(), sf::Vector2u(256, 64));

    // A layer of zeros still gets its component and its render layer.
    EXPECT_TRUE(layers[1]->getLayer().tiles.empty());
    // Each tile layer is placed on a render layer named after it.
    EXPECT_EQ(sprites.getLayer(layers[0].get()), "Background");
    EXPECT_EQ(sprites.getLayer(layers[1].get()), "Empty");

    // The size reads 0, 0 because this record never sets the map's width and height.
    EXPECT_NE(capture.errors().find("Load tilemap with size: 0, 0 and tile-size: 32, 32\n"),
              std::string::npos)
        << capture.errors();
    EXPECT_NE(capture.errors().find("Load layer: Background with width: 10 and height: 3\n"),
              std::string::npos);
}

TEST_F(TileMapLoaderTest, CellsThatCannotBeDrawnAreSkippedWithOneLinePerLayer)
{
    // With first ids 5 and 100, id 5 is local 0 of "ground" and id 6 is local 1, hence the
    // rectangle at x 32.
    addTileset(5, "ground", "tiles256.png");
    addTileset(100, "slim", "narrow.png");
    // Ids 3 and 4 lie below every tileset; id 100 belongs to a picture narrower than a tile.
    addLayer("Broken", 4, 2, {3, 5, 4, 100, 100, 6, 0, 0});

    DiagnosticCapture capture;
    loadTileLayers(map.get(), folder, sprites);

    const auto layers = tileLayers();
    ASSERT_EQ(layers.size(), 1u);
    const TileLayer& layer = layers[0]->getLayer();
    ASSERT_EQ(layer.tiles.size(), 2u) << "the two drawable cells stay";
    // Indices 1 and 5 are the cells holding ids 5 and 6; the two zeros are empty and counted under
    // no reason.
    EXPECT_EQ(layer.tiles[0].index, 1);
    EXPECT_EQ(layer.tiles[1].index, 5);
    EXPECT_EQ(layer.tiles[1].sprite->getTextureRect(), sf::IntRect(32, 0, 32, 32));

    const std::string errors = capture.errors();
    // Each reason is reported once per layer with its count, not once per cell.
    EXPECT_NE(errors.find("Layer Broken: skipped 2 cells whose id has no tileset\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Layer Broken: skipped 2 cells of a tileset whose picture is narrower "
                          "than one tile\n"),
              std::string::npos)
        << errors;
    // Skipping bad cells must not trip any assertion.
    EXPECT_TRUE(capture.assertions().empty());
}

TEST_F(TileMapLoaderTest, IdsNoTilesetCanDrawSoundlyAreSkippedWithOneLinePerLayer)
{
    // tiles256.png holds 8 x 2 tiles of 32 px: local ids 0 to 15.
    const struct
    {
        const char* what;
        std::vector<std::pair<int, const char*>> tilesets; // first id, picture
        std::vector<int> cells;
        std::size_t drawn;
        const char* line;
    } cases[] = {
        {"the editor's flip bits",
         {{1, "tiles256.png"}},
         {static_cast<int>(0x80000001u), 0x40000001, 0x20000001, INT_MAX, -5, 1},
         1,
         "skipped 5 cells with the editor's flip bits (flipped tiles are not drawn)"},
        {"ids beyond the picture",
         {{1, "tiles256.png"}},
         {16, 17, 0x1FFFFFFF, 1000000},
         1,
         "skipped 3 cells whose tile lies beyond its tileset's picture"},
        {"a later tileset starting at the lowest int takes every id",
         {{1, "tiles256.png"}, {INT_MIN, "tiles256.png"}},
         {5, 0x1FFFFFFF},
         0,
         "skipped 2 cells whose tile lies beyond its tileset's picture"},
        {"ids below the first tileset",
         {{10, "tiles256.png"}},
         {3, 9, 10},
         1,
         "skipped 2 cells whose id has no tileset"},
    };
    // Worked cases: in the first, -5 and INT_MAX also carry some of the top three bits, so five
    // cells count as flipped and only the plain 1 is drawn; in the second, id 16 is local 15, the
    // last tile, while 17 and up lie beyond; in the third, the lookup gives the INT_MIN tileset
    // for both ids, whose local ids lie far past 15; in the fourth, 3 and 9 lie below first id 10.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case has its own tilesets, so the record is rebuilt with the tile size SetUp gave
        // it.
        map = std::make_unique<NLTmxMap>();
        map->tileWidth = 32;
        map->tileHeight = 32;
        int index = 0;
        for (const auto& tileset : c.tilesets)
            addTileset(tileset.first, "set" + std::to_string(index++), tileset.second);
        addLayer("Hostile", static_cast<int>(c.cells.size()), 1, c.cells);

        DiagnosticCapture capture;
        loadTileLayers(map.get(), folder, sprites);

        const auto layers = tileLayers();
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0]->getLayer().tiles.size(), c.drawn);
        const std::string errors = capture.errors();
        EXPECT_NE(errors.find(std::string("Layer Hostile: ") + c.line + "\n"), std::string::npos)
            << errors;
        // The first and last match coincide only if the layer produced exactly one report line.
        EXPECT_EQ(errors.find("Layer Hostile: "), errors.rfind("Layer Hostile: ")) << errors;

        // Restarting the object manager leaves only the next case's "TileMap" object for
        // tileLayers to find.
        objects.shutdown();
        objects.init();
    }
}

TEST_F(TileMapLoaderTest, EachCellTakesTheTilesetTheMapLookupGives)
{
    // Out of order, as a hand-edited file may be: the lookup stops at the first tileset
    // above an id. Each picture has its own height, so a tile shows which one it took.
    const int firstIds[] = {1, 100, 50, 60, 70, 200, 150, 160};
    // Picture k is 640 + 32k pixels high, at least 20 rows of 8 tiles or 160 tiles, and its height
    // tells which tileset a drawn tile took.
    for (int k = 0; k < 8; ++k)
    {
        const std::string file = "set" + std::to_string(k) + ".png";
        makePicture(file, 256, 640 + 32 * k);
        addTileset(firstIds[k], "set" + std::to_string(k), file);
    }
    // Ids -3 to 260, neighbours taken from far apart so no cell repeats the last answer.
    std::vector<int> cells;
    // The three runs cover -3 to 84, 85 to 172 and 173 to 260: 264 cells, of which -3 to 0 are not
    // drawn, leaving the 260 tiles expected below.
    for (int id = -3; id < 85; ++id)
        cells.insert(cells.end(), {id, id + 88, id + 176});
    addLayer("Mixed", static_cast<int>(cells.size()), 1, cells);

    DiagnosticCapture capture;
    loadTileLayers(map.get(), folder, sprites);

    const TileLayer& layer = tileLayers().at(0)->getLayer();
    ASSERT_EQ(layer.tiles.size(), 260u) << capture.errors();
    for (const Tile& tile : layer.tiles)
    {
        // A tile's index is its cell's position, so the id it came from is read back from cells.
        const int id = cells[static_cast<std::size_t>(tile.index)];
        const NLTmxMapTileset* expected = map->getTilesetForGid(id);
        ASSERT_NE(expected, nullptr) << id;
        // Names are "set" followed by k, so the text after three characters is k.
        const int k = std::stoi(expected->name.substr(3));
        EXPECT_EQ(tile.sprite->getTexture()->getSize().y, 640u + 32u * k) << id;
        const int local = id - expected->firstGid;
        // Eight tiles per row: local id 9, for instance, gives (32, 32, 32, 32).
        EXPECT_EQ(tile.sprite->getTextureRect(),
                  sf::IntRect(local % 8 * 32, local / 8 * 32, 32, 32))
            << id;
    }
}

TEST_F(TileMapLoaderTest, MissingTilesetPictureIsReportedAndLoadingGoesOn)
{
    addTileset(1, "lost", "nowhere.png");
    addLayer("Background", 2, 1, {1, 1});
    DiagnosticCapture capture;
    loadTileLayers(map.get(), folder, sprites);
    // The reported path is the folder joined to the tileset's file name.
    EXPECT_NE(capture.errors().find("Could not load texture " + folder + "nowhere.png\n"),
              std::string::npos)
        << capture.errors();
    // The empty picture is narrower than a tile: nothing to draw, nothing read out of range.
    EXPECT_TRUE(tileLayers().at(0)->getLayer().tiles.empty());
}

TEST_F(TileMapLoaderTest, ColliderBecomesAStaticBoxNamedAfterTheObject)
{
    // Only the "Collider" object is made; the "Decoration" must leave no object behind.
    addObject("Collider", "Wall", 100, 200, 64, 32);
    addObject("Decoration", "Ignored", 0, 0, 10, 10);
    loadObjects(map.get(), folder, sprites);

    ASSERT_EQ(objects.getGameObjects().size(), 1u);
    auto wall = objects.getGameObjects().at("Wall");
    EXPECT_EQ(wall->getPosition(), sf::Vector2f(100.f, 200.f));
    b2Body* body = wall->getComponent<RigidBodyComponent>()->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    // Body positions are in metres at 30 pixels each: 100 px is about 3.333 m.
    EXPECT_NEAR(body->GetPosition().x, 100.f / 30.f, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, 200.f / 30.f, 1e-5);

    ASSERT_NE(body->GetFixtureList(), nullptr);
    const b2Fixture* fixture = body->GetFixtureList();
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.95f);
    const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(box->m_count, 4);
    // Bounds start at plus or minus 1e9 so the first vertex replaces both.
    b2Vec2 low(1e9f, 1e9f);
    b2Vec2 high(-1e9f, -1e9f);
    for (int i = 0; i < box->m_count; ++i)
    {
        low = b2Min(low, box->m_vertices[i]);
        high = b2Max(high, box->m_vertices[i]);
    }
    // The box runs from the body origin to (64, 32) px in metres, so the object's position is the
    // box's top-left corner, not its centre.
    EXPECT_NEAR(low.x, 0.f, 1e-5);
    EXPECT_NEAR(low.y, 0.f, 1e-5);
    EXPECT_NEAR(high.x, 64.f / 30.f, 1e-5);
    EXPECT_NEAR(high.y, 32.f / 30.f, 1e-5);
}

TEST_F(TileMapLoaderTest, ColliderWithoutAreaIsMadeWithoutAFixture)
{
    const struct
    {
        int width;
        int height;
        bool fixture;
    } cases[] = {{64, 0, false}, {0, 32, false}, {0, 0, false}, {-64, 32, false}, {1, 1, true}};
    for (const auto& c : cases)
    {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(size);
        map = std::make_unique<NLTmxMap>();
        addObject("Collider", "Flat", 100, 200, c.width, c.height);
        DiagnosticCapture capture;
        loadObjects(map.get(), folder, sprites);

        auto flat = objects.getGameObjects().at("Flat");
        // The body is made in every case; only the fixture and the collider component depend on
        // area.
        b2Body* body = flat->getComponent<RigidBodyComponent>()->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetFixtureList() != nullptr, c.fixture);
        EXPECT_EQ(flat->getComponent<ColliderComponent>() != nullptr, c.fixture);
        const std::string line =
            "Map object \"Flat\": collider " + size + " px has no area, made without a fixture\n";
        // A collider with area writes nothing to sf::err; one without writes exactly this line.
        EXPECT_EQ(capture.errors(), c.fixture ? "" : line);

        objects.shutdown();
        objects.init();
    }
}

TEST_F(TileMapLoaderTest, CharacterPropertiesChooseControlAndPicture)
{
    const struct
    {
        std::vector<std::pair<std::string, std::string>> properties;
        std::size_t components; // 13 player-controlled, 11 ranged AI, 10 no controller
    } cases[] = {
        {{{"InputPlayerIdx", "3"}}, 13},
        {{{"Input", "BasicRanged"}, {"InputPlayerIdx", "0"}}, 13},
        {{{"InputPlayerIdx", "0"}, {"Input", "BasicRanged"}}, 11},
        {{{"Input", "basicranged"}}, 10},
        {{}, 10},
    };
    // In these cases the later of Input and InputPlayerIdx decides: an InputPlayerIdx alone or
    // last gives player control, "BasicRanged" last gives the ranged AI, and a lowercase value or
    // no control property gives no controller.
    for (const auto& c : cases)
    {
        auto properties = c.properties;
        // The picture and number properties are the same for every case; only the control
        // properties differ.
        properties.push_back({"Texture", "hero.png"});
        properties.push_back({"TextureRectLeft", "28"});
        // The leading space and the fraction are accepted: " 12.75" becomes 12, as the rectangle
        // below expects, with no "not a usable number" line.
        properties.push_back({"TextureRectTop", " 12.75"});
        properties.push_back({"Mass", "2.5"});
        properties.push_back({"Faction", "0"});
        map = std::make_unique<NLTmxMap>();
        addObject("Character", "", 640, 480, 100, 100, properties);

        DiagnosticCapture capture;
        loadObjects(map.get(), folder, sprites);
        EXPECT_TRUE(capture.assertions().empty());
        EXPECT_EQ(capture.errors().find("not a usable number"), std::string::npos);

        const auto made = characters();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getPosition(), sf::Vector2f(640.f, 480.f));
        auto sprites_of = made[0]->getComponents<SpriteRenderComponent>();
        const std::size_t count = made[0]->getComponents<IComponent>()->size();
        EXPECT_EQ(count, c.components) << c.properties.size() << " control properties";
        // The body picture comes right before the bars; it shows the chosen rectangle.
        auto it = sprites_of->end();
        // Stepping five back from end() gives the fifth sprite component from the end.
        std::advance(it, -5);
        EXPECT_EQ((*it)->getSprite().getTextureRect(), sf::IntRect(28, 12, 100, 100));

        // Each case starts from empty managers and an empty command registry.
        objects.shutdown();
        objects.init();
        CharacterCommandComponent::clearRegistry();
    }
}

TEST_F(TileMapLoaderTest, PropertiesThatAreNotNumbersAreReportedAndTheirDefaultsUsed)
{
    addObject("Character", "Odd", 64, 64, 100, 100,
              {{"Texture", "hero.png"},
               {"TextureRectLeft", "abc"},
               {"TextureRectTop", "99999999999"},
               {"Mass", "heavy"},
               {"Faction", ""},
               {"InputPlayerIdx", "first"}});
    DiagnosticCapture capture;
    loadObjects(map.get(), folder, sprites);

    const std::string errors = capture.errors();
    // Each bad property gets its own line; "99999999999" is out of int range, and the empty
    // Faction also counts as not a number.
    for (const char* name :
         {"TextureRectLeft", "TextureRectTop", "Mass", "Faction", "InputPlayerIdx"})
        EXPECT_NE(errors.find(std::string("property ") + name + " is not a usable number"),
                  std::string::npos)
            << name << "\n"
            << errors;
    const auto made = characters();
    ASSERT_EQ(made.size(), 1u);
    // The presence of InputPlayerIdx still chooses player control though its value is unusable.
    EXPECT_EQ(made[0]->getComponents<IComponent>()->size(), 13u) << "still player-controlled";
    auto sprites_of = made[0]->getComponents<SpriteRenderComponent>();
    auto it = sprites_of->end();
    std::advance(it, -5);
    // Both rectangle offsets fall back to 0.
    EXPECT_EQ((*it)->getSprite().getTextureRect(), sf::IntRect(0, 0, 100, 100));
}

} // namespace
