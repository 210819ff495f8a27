// The generated asset folder: the arena map as the game's reader sees it, and every picture
// at the size the game draws it.

#include "diagnosticcapture.h"
#include "nltmxmap.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Relative to the directory the tests run from; every picture and map path below is built by
// prefixing it.
const std::string kAssets = "../assets/";

struct Point
{
    float x;
    float y;
};

// Where the arena puts the player and where the waves enter.
const Point kStart{3200.f, 2900.f};
// Pixel coordinates on the map, checked below against the view bounds, the colliders and the tile
// flood fill.
const std::vector<Point> kSpawns = {
    {3250.f, 1290.f}, {1300.f, 3270.f}, {3250.f, 5230.f}, {5230.f, 3260.f}};

// Integer pixel rectangle with (x, y) at its top-left corner, copied from a map object.
struct Box
{
    int x, y, width, height;
};

// Euclidean distance from the point to the nearest point of the box, and zero when the point is
// inside. Each axis takes the largest of the gap before the box, zero and the gap past it. For
// example, p = (0, 0) and a box at (3, 4) of size 1 x 1 give dx = 3 and dy = 4, so 5.
float distanceToBox(const Point& p, const Box& b)
{
    const float dx =
        std::max({static_cast<float>(b.x) - p.x, 0.f, p.x - static_cast<float>(b.x + b.width)});
    const float dy =
        std::max({static_cast<float>(b.y) - p.y, 0.f, p.y - static_cast<float>(b.y + b.height)});
    return std::hypot(dx, dy);
}

// Counts the CSV values of every layer straight from the file, since the reader only keeps
// as many as the layer's size.
std::map<std::string, int> csvValueCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    // Each layer starts a scan at its own "<layer " tag. The next search starts one character
    // later, so the same tag is never found twice.
    for (std::size_t at = text.find("<layer "); at != std::string::npos;
         at = text.find("<layer ", at + 1))
    {
        const std::size_t nameStart = text.find("name=\"", at) + 6;
        const std::string name = text.substr(nameStart, text.find('"', nameStart) - nameStart);
        // Values start just after the '>' that closes the <data ...> tag, whatever attributes such
        // as the encoding it carries.
        const std::size_t dataStart = text.find('>', text.find("<data", at)) + 1;
        const std::size_t dataEnd = text.find("</data>", dataStart);
        int values = 0;
        bool inValue = false;
        // Counts runs of non-separator characters, so "1,2,\n3" gives 3 and repeated separators
        // add nothing.
        for (std::size_t i = dataStart; i < dataEnd; ++i)
        {
            const char c = text[i];
            const bool separator = c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (!separator && !inValue)
                ++values;
            inValue = !separator;
        }
        // A later layer with the same name overwrites the earlier count.
        counts[name] = values;
    }
    return counts;
}

// Each test gets its own freshly loaded map plus the collider boxes from every object group.
class Arena : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reader takes the arena without a single complaint.
        DiagnosticCapture capture;
        // loadMap hands back a raw pointer; the unique_ptr takes ownership of it.
        m_map.reset(loadMap(kAssets + "arena.tmx"));
        // A fatal failure in SetUp keeps the test body from running, so no test here reads a null
        // map.
        ASSERT_NE(m_map, nullptr) << "run the build first: it generates engine/assets";
        EXPECT_EQ(capture.errors(), "");
        // Only objects whose type is exactly "Collider" become boxes; every other object is
        // ignored.
        for (const NLTmxMapObjectGroup* group : m_map->groups)
            for (const NLTmxMapObject* object : group->objects)
                if (object->type == "Collider")
                    m_colliders.push_back(Box{object->x, object->y, object->width, object->height});
    }

    std::unique_ptr<NLTmxMap> m_map;
    std::vector<Box> m_colliders;
};

} // namespace

TEST_F(Arena, HasTheFiveLayersAtTheMapSizeWithAValueForEveryCell)
{
    EXPECT_EQ(m_map->width, 100);
    EXPECT_EQ(m_map->height, 100);
    EXPECT_EQ(m_map->tileWidth, 64);
    EXPECT_EQ(m_map->tileHeight, 64);

    // Read in binary so the raw text, line endings included, is what csvValueCounts scans.
    std::ifstream file(kAssets + "arena.tmx", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::map<std::string, int> counts = csvValueCounts(text.str());

    std::vector<std::string> names;
    for (const NLTmxMapLayer* layer : m_map->layers)
    {
        names.push_back(layer->name);
        EXPECT_EQ(layer->width, m_map->width) << layer->name;
        EXPECT_EQ(layer->height, m_map->height) << layer->name;
        // Every layer the reader returns must also appear exactly once in the raw file.
        ASSERT_EQ(counts.count(layer->name), 1u) << layer->name;
        // For a 100 x 100 layer, the file must hold 10000 values.
        EXPECT_EQ(counts.at(layer->name), layer->width * layer->height) << layer->name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Mountains", "Environment",
                                               "Buildings_Actors", "Occlusion_top"}));
}

// Every id names a tile that exists in its tileset picture; the floor has no holes; the
// layers drawn over the floor are not empty.
TEST_F(Arena, EveryTileIdLiesWithinItsTilesetPicture)
{
    ASSERT_FALSE(m_map->tilesets.empty());
    std::map<const NLTmxMapTileset*, int> tileCount;
    for (const NLTmxMapTileset* set : m_map->tilesets)
    {
        sf::Image picture;
        ASSERT_TRUE(picture.loadFromFile(kAssets + set->filename)) << set->filename;
        EXPECT_EQ(set->tileWidth, 64);
        EXPECT_EQ(set->tileHeight, 64);
        // A picture whose sides are not whole multiples of 64 would leave a partial tile at its
        // edge.
        EXPECT_EQ(picture.getSize().x % 64, 0u) << set->filename;
        EXPECT_EQ(picture.getSize().y % 64, 0u) << set->filename;
        ASSERT_GE(picture.getSize().x, 64u) << set->filename;
        // Tiles in a picture: for example, 640 x 128 pixels gives 10 x 2 = 20 ids.
        tileCount[set] = static_cast<int>((picture.getSize().x / 64) * (picture.getSize().y / 64));
    }
    for (const NLTmxMapLayer* layer : m_map->layers)
    {
        int used = 0;
        for (int i = 0; i < layer->width * layer->height; ++i)
        {
            const int gid = layer->data[i];
            // Id 0 is an empty cell in TMX; it counts neither as a used tile nor against any
            // tileset.
            if (gid == 0)
                continue;
            ++used;
            const NLTmxMapTileset* set = m_map->getTilesetForGid(gid);
            ASSERT_NE(set, nullptr) << layer->name << " cell " << i << " id " << gid;
            // The index inside the tileset is gid - firstGid. With firstGid 1 and 20 tiles, ids 1
            // to 20 pass and 21 fails.
            ASSERT_LT(gid - set->firstGid, tileCount[set])
                << layer->name << " cell " << i << " id " << gid;
        }
        if (layer->name == "Background")
            EXPECT_EQ(used, layer->width * layer->height) << "every floor cell is drawn";
        else
            EXPECT_GT(used, 0) << layer->name;
    }
}

TEST_F(Arena, CollidersAreNamedBoxesNoOtherObjectShares)
{
    // Rejects names made of one of these words followed only by digits, such as Collider3 or
    // Texture0, so they cannot be taken for the game's own prefixed object ids.
    const std::regex factoryId(
        "(Character|Ability|Projectile|Item|Texture|Trigger|Collider)[0-9]+");
    std::set<std::string> names;
    int characters = 0;
    for (const NLTmxMapObjectGroup* group : m_map->groups)
        for (const NLTmxMapObject* object : group->objects)
        {
            if (object->type == "Character")
                ++characters;
            if (object->type != "Collider")
                continue;
            EXPECT_FALSE(object->name.empty());
            // insert reports false for a name already in the set, so each collider name must be
            // unique.
            EXPECT_TRUE(names.insert(object->name).second) << "twice: " << object->name;
            EXPECT_NE(object->name, "TileMap");
            EXPECT_NE(object->name, "Camera");
            EXPECT_FALSE(std::regex_match(object->name, factoryId)) << object->name;
            EXPECT_GT(object->width, 0) << object->name;
            EXPECT_GT(object->height, 0) << object->name;
        }
    EXPECT_FALSE(names.empty());
    // The map may carry colliders but no Character objects.
    EXPECT_EQ(characters, 0);
}

TEST_F(Arena, StartAndSpawnPointsStandClearOnTheMap)
{
    const float margin = 100.f;
    // 100 tiles of 64 pixels make a square map 6400 pixels wide.
    const float size = static_cast<float>(m_map->width * m_map->tileWidth);
    std::vector<Point> points = kSpawns;
    points.push_back(kStart);
    // For kStart, x = 3200 gives a view from 2240 to 4160, inside 0 to 6400.
    for (const Point& p : points)
    {
        // The 1920 x 1080 view centred there stays on the map.
        EXPECT_GE(p.x - 960.f, 0.f);
        EXPECT_LE(p.x + 960.f, size);
        EXPECT_GE(p.y - 540.f, 0.f);
        EXPECT_LE(p.y + 540.f, size);
        for (const Box& box : m_colliders)
            EXPECT_GE(distanceToBox(p, box), margin)
                << "(" << p.x << ", " << p.y << ") near a collider at " << box.x << ", " << box.y;
    }
}

// Enemies walk to the player without path finding, but at least the ground between every
// spawn point and the start must be open.
TEST_F(Arena, EverySpawnPointConnectsToTheStartOverOpenTiles)
{
    const int w = m_map->width, h = m_map->height, tile = m_map->tileWidth;
    std::vector<char> blocked(static_cast<std::size_t>(w * h), 0);
    // Marks every tile a collider touches, even partly: x runs from floor(x / tile) up to ceil((x
    // + width) / tile), exclusive. A box from x = 100 with width 50 blocks tiles 1 and 2, which
    // cover pixels 64 to 191.
    for (const Box& box : m_colliders)
        for (int y = std::max(0, box.y / tile);
             y < std::min(h, (box.y + box.height + tile - 1) / tile); ++y)
            for (int x = std::max(0, box.x / tile);
                 x < std::min(w, (box.x + box.width + tile - 1) / tile); ++x)
                blocked[static_cast<std::size_t>(y * w + x)] = 1;
    // Row-major tile index; kStart (3200, 2900) lands on column 50, row 45, so 45 * 100 + 50 =
    // 4550.
    auto cellOf = [&](const Point& p)
    { return static_cast<int>(p.y) / tile * w + static_cast<int>(p.x) / tile; };

    std::vector<char> reached(blocked.size(), 0);
    std::deque<int> open{cellOf(kStart)};
    // A blocked start would leave nothing reachable, so every spawn check after it would fail for
    // the wrong reason.
    ASSERT_FALSE(blocked[static_cast<std::size_t>(open.front())]);
    reached[static_cast<std::size_t>(open.front())] = 1;
    // Breadth-first search over the four side neighbours; diagonal steps do not connect tiles.
    while (!open.empty())
    {
        const int at = open.front();
        open.pop_front();
        const int x = at % w, y = at / w;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next)
        {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                continue;
            const std::size_t k = static_cast<std::size_t>(n[1] * w + n[0]);
            // Cells are marked when queued, not when taken off the queue, so each cell is queued
            // at most once.
            if (!blocked[k] && !reached[k])
            {
                reached[k] = 1;
                open.push_back(n[1] * w + n[0]);
            }
        }
    }
    for (const Point& s : kSpawns)
        EXPECT_TRUE(reached[static_cast<std::size_t>(cellOf(s))])
            << "(" << s.x << ", " << s.y << ") is cut off";
}

TEST(AssetPictures, EveryPictureLoadsAtTheSizeTheGameDrawsIt)
{
    const struct
    {
        const char* file;
        unsigned width;
        unsigned height;
    } pictures[] = {
        {"archer.png", 100, 100},
        {"necromancer.png", 100, 100},
        {"shadow.png", 100, 100},
        {"indicator.png", 500, 76},
        {"gray.png", 1, 1},
        {"green.png", 1, 1},
        {"cyan.png", 1, 1},
        {"orange.png", 1, 1},
        {"lightgreen.png", 1, 1},
        {"projectile.png", 120, 64},
        {"strongsmall.png", 64, 64},
        {"title.png", 1920, 1080},
        {"controller.png", 1920, 1080},
        {"gameover.png", 1920, 1080},
    };
    // A failed load stops the test, and a wrong size reports the file name.
    for (const auto& row : pictures)
    {
        sf::Image picture;
        ASSERT_TRUE(picture.loadFromFile(kAssets + row.file)) << row.file;
        EXPECT_EQ(picture.getSize().x, row.width) << row.file;
        EXPECT_EQ(picture.getSize().y, row.height) << row.file;
    }
}

// Where the full-screen pictures let the screen's own line of text show through, and
// where the small pictures must be see-through for the game's placement to look right.
TEST(AssetPictures, TextWindowsAndPivotsAreWhereTheGameExpectsThem)
{
    sf::Image title, controller, shadow, indicator;
    ASSERT_TRUE(title.loadFromFile(kAssets + "title.png"));
    ASSERT_TRUE(controller.loadFromFile(kAssets + "controller.png"));
    ASSERT_TRUE(shadow.loadFromFile(kAssets + "shadow.png"));
    ASSERT_TRUE(indicator.loadFromFile(kAssets + "indicator.png"));
    // Samples a 7 x 3 grid of points from x 820 to 1120 and y 525 to 555 around (970, 540). Each
    // point must be fully transparent in both full-screen pictures.
    for (int dx = -150; dx <= 150; dx += 50)
        for (int dy = -15; dy <= 15; dy += 15)
        {
            EXPECT_EQ(title.getPixel(970 + dx, 540 + dy).a, 0) << dx << ", " << dy;
            EXPECT_EQ(controller.getPixel(970 + dx, 540 + dy).a, 0) << dx << ", " << dy;
        }
    // The shadow is darkest at its centre (32, 38) and gone at the picture's corners.
    EXPECT_GT(shadow.getPixel(32, 38).a, 60);
    // Corner pixels with zero alpha leave no visible square edge around the shadow.
    EXPECT_EQ(shadow.getPixel(99, 99).a, 0);
    EXPECT_EQ(shadow.getPixel(0, 0).a, 0);
    // The arrow runs along rows 37 and 38 to its tip near the right edge.
    EXPECT_GT(indicator.getPixel(495, 38).a, 100);
    EXPECT_GT(indicator.getPixel(250, 37).a, 0);
    // Row 2 at the same column is outside the arrow, so the arrow is a thin band rather than a
    // filled rectangle.
    EXPECT_EQ(indicator.getPixel(250, 2).a, 0);
}
