/*
 * Checks what the TMX reader builds from well-formed maps: sizes, tilesets, CSV layers, object
 * groups, objects and properties. All are read in document order, with exact, case-sensitive names
 * looked up among direct children only. Data files go through loadQuietly, which also requires an
 * empty sf::err(), and texts built in place go through parseMap, whose result must not depend on
 * the buffer staying alive. Numbers in attributes and CSV data read as atoi would read them but
 * saturate at the int limits. The last tests pin getTilesetForGid's walk over the tileset list,
 * including unordered and duplicate first ids, and require tmx::TilesetIndex to agree with it on
 * every id tried.
 */
#include "nltmxmap.h"
#include "diagnosticcapture.h"
#include "tilesetindex.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

const std::string data_dir = BRIMHOLD_TEST_DATA "/";

// Loads a fixture, expecting it to be read without a word on sf::err().
std::unique_ptr<NLTmxMap> loadQuietly(const std::string& name)
{
    // The capture lives only inside this call, so lines written later during the caller's checks
    // are not counted.
    DiagnosticCapture capture;
    std::unique_ptr<NLTmxMap> map(loadMap(data_dir + name));
    // Streams the name so a failure points at it. The map is returned even when null, and callers
    // ASSERT on it.
    EXPECT_EQ(capture.errors(), "") << name;
    return map;
}

std::vector<int> cells(const NLTmxMapLayer& layer)
{
    // Copies width * height ids from data, so a whole layer is compared as one vector.
    return std::vector<int>(layer.data, layer.data + layer.width * layer.height);
}

const NLTmxMapLayer* findLayer(const NLTmxMap& map, const std::string& name)
{
    // Linear scan in layer order. Of two layers with one name the first wins, and an absent name
    // gives nullptr.
    for (const NLTmxMapLayer* layer : map.layers)
    {
        if (layer->name == name)
            return layer;
    }
    return nullptr;
}

TEST(NLTmxMapTest, ReadsEveryKindInDocumentOrderWhateverTheInterleaving)
{
    std::unique_ptr<NLTmxMap> map = loadQuietly("order.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 3);
    EXPECT_EQ(map->height, 2);
    EXPECT_EQ(map->tileWidth, 32);
    EXPECT_EQ(map->tileHeight, 16);

    // The data interleaves tilesets, layers and groups, yet each vector holds only its own kind,
    // in the order written.
    ASSERT_EQ(map->tilesets.size(), 3u);
    const NLTmxMapTileset& walls = *map->tilesets[1];
    EXPECT_EQ(map->tilesets[0]->name, "ground");
    EXPECT_EQ(walls.name, "walls");
    EXPECT_EQ(map->tilesets[2]->name, "props");
    EXPECT_EQ(walls.firstGid, 65);
    EXPECT_EQ(walls.tileWidth, 16);
    EXPECT_EQ(walls.tileHeight, 8);
    // The image source is kept as written, relative path included.
    EXPECT_EQ(walls.filename, "../art/walls.png");

    ASSERT_EQ(map->layers.size(), 2u);
    const NLTmxMapLayer& background = *map->layers[0];
    EXPECT_EQ(background.name, "Background");
    EXPECT_EQ(background.width, 3);
    EXPECT_EQ(background.height, 2);
    EXPECT_EQ(cells(background), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(map->layers[1]->name, "Top");
    // Cells hold raw global ids: 65 is the first id of walls, and 0 is an empty cell.
    EXPECT_EQ(cells(*map->layers[1]), (std::vector<int>{65, 0}));

    ASSERT_EQ(map->groups.size(), 3u);
    EXPECT_EQ(map->groups[0]->name, "Units");
    EXPECT_EQ(map->groups[1]->name, "Colliders");
    EXPECT_EQ(map->groups[2]->name, "Empty");
    EXPECT_TRUE(map->groups[2]->objects.empty());
    const std::vector<NLTmxMapObject*>& units = map->groups[0]->objects;
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0]->name, "first");
    EXPECT_EQ(units[1]->name, "second");
    EXPECT_EQ(units[2]->name, "third");
    const std::vector<NLTmxMapObjectProperty*>& properties =
        map->groups[1]->objects.at(0)->properties;
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0]->name, "a");
    EXPECT_EQ(properties[1]->name, "b");
    EXPECT_EQ(properties[2]->name, "c");
    // Property values are kept as text, even when they hold a number.
    EXPECT_EQ(properties[2]->value, "3");
}

TEST(NLTmxMapTest, MapWithoutChildrenHasEmptyVectors)
{
    // Both must read quietly and hold no tilesets or groups; the byte-order mark must not hide the
    // <map> element.
    for (const char* name : {"empty_map.tmx", "bom.tmx"})
    {
        std::unique_ptr<NLTmxMap> map = loadQuietly(name);
        ASSERT_NE(map, nullptr) << name;
        EXPECT_TRUE(map->tilesets.empty()) << name;
        EXPECT_TRUE(map->groups.empty()) << name;
    }
    // Loads it a second time for the checks where the two differ.
    std::unique_ptr<NLTmxMap> empty = loadQuietly("empty_map.tmx");
    EXPECT_TRUE(empty->layers.empty());
    EXPECT_EQ(empty->tileWidth, 16);

    // A byte-order mark in front of the declaration is skipped.
    std::unique_ptr<NLTmxMap> bom = loadQuietly("bom.tmx");
    EXPECT_EQ(bom->width, 4);
    ASSERT_EQ(bom->layers.size(), 1u);
    EXPECT_EQ(cells(*bom->layers[0]), std::vector<int>{7});
}

TEST(NLTmxMapTest, OptionalAttributesPresentAndAbsent)
{
    std::unique_ptr<NLTmxMap> map = loadQuietly("objects.tmx");
    ASSERT_NE(map, nullptr);

    // "visible": absent is visible; otherwise its number, and a non-number is 0.
    const struct
    {
        const char* group;
        bool visible;
    } visibility[] = {{"absent", true}, {"zero", false}, {"false", false},
                      {"one", true},    {"seven", true}, {"minus", true}};
    // Groups must come in the table's order, which pairs each name with its expectation.
    ASSERT_EQ(map->groups.size(), std::size(visibility));
    for (std::size_t i = 0; i < std::size(visibility); ++i)
    {
        EXPECT_EQ(map->groups[i]->name, visibility[i].group);
        EXPECT_EQ(map->groups[i]->visible, visibility[i].visible) << visibility[i].group;
    }

    // An object with only x and y gets empty strings and zeros for every optional attribute, and
    // no properties.
    const NLTmxMapObject& bare = *map->groups[0]->objects.at(0);
    EXPECT_EQ(bare.name, "");
    EXPECT_EQ(bare.type, "");
    EXPECT_EQ(bare.gid, 0);
    EXPECT_EQ(bare.x, 5);
    EXPECT_EQ(bare.y, 6);
    EXPECT_EQ(bare.width, 0);
    EXPECT_EQ(bare.height, 0);
    EXPECT_TRUE(bare.properties.empty());

    const NLTmxMapObject& all = *map->groups[1]->objects.at(0);
    EXPECT_EQ(all.name, "all");
    EXPECT_EQ(all.type, "Character");
    EXPECT_EQ(all.gid, 7);
    EXPECT_EQ(all.x, 10);
    EXPECT_EQ(all.y, 20);
    EXPECT_EQ(all.width, 30);
    EXPECT_EQ(all.height, 40);
    ASSERT_EQ(all.properties.size(), 2u);
    EXPECT_EQ(all.properties[0]->name, "Mass");
    // Values are kept verbatim, blanks on both sides included.
    EXPECT_EQ(all.properties[0]->value, "  2.5 kg ");
    EXPECT_EQ(all.properties[1]->name, "Empty");
    EXPECT_EQ(all.properties[1]->value, "");

    // An empty <properties> element gives an empty vector, the same as having none.
    const NLTmxMapObject& empty_properties = *map->groups[1]->objects.at(1);
    EXPECT_EQ(empty_properties.name, "empty properties");
    EXPECT_TRUE(empty_properties.properties.empty());
}

TEST(NLTmxMapTest, PropertyWithoutValueTakesItsText)
{
    std::unique_ptr<NLTmxMap> map = loadQuietly("properties.tmx");
    ASSERT_NE(map, nullptr);
    const struct
    {
        const char* name;
        // A value attribute wins over the element's text. Otherwise the text pieces are joined,
        // with entities decoded and CDATA kept raw, while comments and child elements drop out.
        const char* value;
    } cases[] = {
        {"attribute", "plain"},
        {"attribute wins", "from attribute"},
        {"multi-line", "first line\n  second line\n"},
        {"entities", "a < b & c"},
        {"split by a comment", "leftright"},
        {"cdata", "<raw> & text"},
        {"element text only", "beforeafter"},
        {"empty", ""},
        {"self-closed", ""},
    };
    // All cases are properties of the first object of the first group, in order. at() throws on a
    // missing level, which fails the test instead of crashing it.
    const std::vector<NLTmxMapObjectProperty*>& properties =
        map->groups.at(0)->objects.at(0)->properties;
    ASSERT_EQ(properties.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(properties[i]->name, cases[i].name);
        EXPECT_EQ(properties[i]->value, cases[i].value) << cases[i].name;
    }
}

// Names match exactly, and each element is looked for among its parent's own children:
// in every pair below the first is the one a looser reader would take.
TEST(NLTmxMapTest, ReadsExactNamesAmongDirectChildrenOnly)
{
    std::string text =
        "<map Width='9' width='2' height='1' tilewidth='8' tileheight='8'>"
        "<Tileset firstgid='1' name='upper' tilewidth='8' tileheight='8'>"
        "<image source='upper.png'/></Tileset>"
        "<tileset firstgid='1' name='lower' tilewidth='8' tileheight='8'>"
        "<Image source='upper.png'/><image source='lower.png'/></tileset>"
        "<group name='g'><layer name='nested' width='1' height='1'><data>9</data></layer>"
        "<objectgroup name='nested'/></group>"
        "<LAYER name='upper' width='1' height='1'><data>9</data></LAYER>"
        "<layer name='lower' width='2' height='1'><Data>9,9</Data><data>4,5</data></layer>"
        "<objectgroup name='units'><Object x='1' y='1'/>"
        "<group><object x='2' y='2'/></group>"
        "<object Name='upper' x='3' y='3'><Properties><property name='p' value='v'/>"
        "</Properties></object></objectgroup>"
        "</map>";
    DiagnosticCapture capture;
    std::unique_ptr<NLTmxMap> map(parseMap(&text[0]));
    ASSERT_NE(map, nullptr);
    // None of the lookalikes may produce a line either, since an ignored element is not a fault.
    EXPECT_EQ(capture.errors(), "");
    // Width='9' is a different attribute, so the width comes from width='2'.
    EXPECT_EQ(map->width, 2);
    ASSERT_EQ(map->tilesets.size(), 1u);
    EXPECT_EQ(map->tilesets[0]->name, "lower");
    // <Image> inside the lower tileset is passed over for the lowercase <image>.
    EXPECT_EQ(map->tilesets[0]->filename, "lower.png");
    ASSERT_EQ(map->layers.size(), 1u);
    EXPECT_EQ(map->layers[0]->name, "lower");
    // <Data> holds 9,9 but is skipped, so the cells come from <data>.
    EXPECT_EQ(cells(*map->layers[0]), (std::vector<int>{4, 5}));
    ASSERT_EQ(map->groups.size(), 1u);
    ASSERT_EQ(map->groups[0]->objects.size(), 1u);
    const NLTmxMapObject& object = *map->groups[0]->objects[0];
    // Of the three objects only the last is a direct <object> child of the group. Its Name and
    // Properties are not the names read, so it keeps an empty name and no properties.
    EXPECT_EQ(object.x, 3);
    EXPECT_EQ(object.name, "");
    EXPECT_TRUE(object.properties.empty());
}

TEST(NLTmxMapTest, NumbersReadAsAtoiWouldButSaturate)
{
    std::unique_ptr<NLTmxMap> map = loadQuietly("numbers.tmx");
    ASSERT_NE(map, nullptr);
    const struct
    {
        // Name of the object whose x attribute holds this case's text.
        const char* text;
        // Expected x: optional blanks and one sign, then leading digits, with anything else ending
        // the read. A value out of range is clamped to INT_MIN or INT_MAX.
        int value;
    } cases[] = {
        {"12.75", 12},
        {"-3.5", -3},
        {"true", 0},
        {"leading blanks", 42},
        {"plus", 8},
        {"trailing letters", 17},
        {"hex", 0},
        {"empty", 0},
        {"sign only", 0},
        {"two signs", 0},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"too large", INT_MAX},
        {"too small", INT_MIN},
        {"just above", INT_MAX},
        {"entity", 34},
    };
    const std::vector<NLTmxMapObject*>& objects = map->groups.at(0)->objects;
    ASSERT_EQ(objects.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(objects[i]->name, cases[i].text);
        EXPECT_EQ(objects[i]->x, cases[i].value) << cases[i].text;
    }
}

TEST(NLTmxMapTest, CsvTileData)
{
    std::unique_ptr<NLTmxMap> map = loadQuietly("csv.tmx");
    ASSERT_NE(map, nullptr);
    const struct
    {
        const char* layer;
        // Every cell of the layer. In "letters", a token atoi cannot read becomes 0 but still
        // takes its cell.
        std::vector<int> cells;
    } cases[] = {
        {"lines", {1, 2, 3, 4}},
        {"blanks", {1, 2, 3, 4}},
        {"tabs", {1, 2, 3, 4}},
        {"crlf", {1, 2, 3, 4}},
        {"double commas", {1, 2, 3, 4}},
        {"letters", {1, 0, 3, 0}},
        {"signs", {-1, 2, 0, 7}},
        // Vertical tab and form feed are no separators, but atoi skips them.
        {"other white space", {5, 6, 7, 9}},
        {"saturated", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}},
        // Cells without a token are empty.
        {"few", {9, 8, 0, 0}},
        {"none", {0, 0, 0, 0}},
        {"only commas", {0, 0, 0, 0}},
    };
    // Lookup is by name, so this count is what rules out layers the table does not list.
    ASSERT_EQ(map->layers.size(), std::size(cases));
    for (const auto& expected : cases)
    {
        // Found by name, so the table need not follow the layers' order.
        const NLTmxMapLayer* layer = findLayer(*map, expected.layer);
        ASSERT_NE(layer, nullptr) << expected.layer;
        EXPECT_EQ(cells(*layer), expected.cells) << expected.layer;
    }
}

TEST(NLTmxMapTest, ExtraTileIdsAreIgnoredAndReportedOnce)
{
    DiagnosticCapture capture;
    const std::string path = data_dir + "extra.tmx";
    std::unique_ptr<NLTmxMap> map(loadMap(path));
    ASSERT_NE(map, nullptr);
    // The first two ids fill the two cells and the rest are dropped.
    EXPECT_EQ(cells(*map->layers.at(0)), (std::vector<int>{1, 2}));
    // The ignored count is ids minus cells, 5 - 2 = 3. There is no "(and ... more)" suffix, since
    // no other layer has the fault.
    EXPECT_EQ(capture.errors(), "loadMap: " + path +
                                    ": <layer> 1 \"Over\" has 5 tile ids for 2 cells; the last 3 "
                                    "are ignored\n");
}

TEST(NLTmxMapTest, ParseMapReadsTextInPlaceAndTheTextMayGoRightAfter)
{
    std::string text = "<map width='2' height='1' tilewidth='8' tileheight='8'>"
                       "<tileset firstgid='1' name='t&amp;s' tilewidth='8' tileheight='8'>"
                       "<image source='a b.png'/></tileset>"
                       "<layer name='L' width='2' height='1'><data>3,4</data></layer>"
                       "<objectgroup name='G'><object x='1' y='2'><properties>"
                       "<property name='k' value='v'/></properties></object></objectgroup></map>";
    // parseMap reads the buffer in place, so it must be writable, and the string's null terminator
    // ends the text.
    std::unique_ptr<NLTmxMap> map(parseMap(&text[0]));
    // Every byte is overwritten and the string may reallocate, so any map string still pointing
    // into the buffer would now read x's or freed memory.
    text.assign(text.size(), 'x');
    text.shrink_to_fit();
    ASSERT_NE(map, nullptr);
    // The &amp; entity comes back decoded, in a string the map holds on its own.
    EXPECT_EQ(map->tilesets.at(0)->name, "t&s");
    EXPECT_EQ(map->tilesets.at(0)->filename, "a b.png");
    EXPECT_EQ(map->layers.at(0)->name, "L");
    EXPECT_EQ(cells(*map->layers.at(0)), (std::vector<int>{3, 4}));
    EXPECT_EQ(map->groups.at(0)->objects.at(0)->properties.at(0)->value, "v");
}

TEST(NLTmxMapTest, GetTilesetForGid)
{
    NLTmxMap map;
    auto addTileset = [&map](int first_gid)
    {
        map.tilesets.push_back(new NLTmxMapTileset);
        map.tilesets.back()->firstGid = first_gid;
        return map.tilesets.back();
    };
    // With no tilesets, no id has a tileset.
    EXPECT_EQ(map.getTilesetForGid(1), nullptr);

    NLTmxMapTileset* first = addTileset(1);
    NLTmxMapTileset* second = addTileset(65);
    const struct
    {
        int gid;
        // Ids below the first firstGid, zero and negatives included, have none. Each tileset
        // covers from its firstGid up to the next one's, and the last runs to INT_MAX.
        NLTmxMapTileset* tileset;
    } cases[] = {{0, nullptr}, {-5, nullptr}, {INT_MIN, nullptr}, {1, first},       {64, first},
                 {65, second}, {66, second},  {1000, second},     {INT_MAX, second}};
    for (const auto& expected : cases)
        EXPECT_EQ(map.getTilesetForGid(expected.gid), expected.tileset) << expected.gid;

    // Of tilesets with the same first id, the later wins.
    NLTmxMap same;
    same.tilesets = {new NLTmxMapTileset, new NLTmxMapTileset};
    same.tilesets[0]->firstGid = 1;
    same.tilesets[1]->firstGid = 1;
    // 0 is below both first ids, so there is still none.
    EXPECT_EQ(same.getTilesetForGid(0), nullptr);
    for (int gid : {1, 2, 64, 65, INT_MAX})
        EXPECT_EQ(same.getTilesetForGid(gid), same.tilesets[1]) << gid;

    // Out of order, the walk still stops at the first tileset above the id: 50 is never
    // reached for ids below 100.
    NLTmxMap unordered;
    unordered.tilesets = {new NLTmxMapTileset, new NLTmxMapTileset, new NLTmxMapTileset};
    unordered.tilesets[0]->firstGid = 1;
    unordered.tilesets[1]->firstGid = 100;
    unordered.tilesets[2]->firstGid = 50;
    const struct
    {
        int gid;
        int index; // -1: none
    } unordered_cases[] = {{0, -1}, {1, 0}, {60, 0}, {99, 0}, {100, 2}, {120, 2}};
    // For 60, tileset 0 has first id 1 <= 60, and tileset 1 has 100 > 60, which stops the walk, so
    // index 0. For 100, the walk passes all three, since 50 <= 100, and ends on index 2.
    for (const auto& expected : unordered_cases)
    {
        NLTmxMapTileset* tileset =
            expected.index < 0 ? nullptr : unordered.tilesets[expected.index];
        EXPECT_EQ(unordered.getTilesetForGid(expected.gid), tileset) << expected.gid;
    }
}

// The index answers exactly what the walk answers, in any order of tilesets.
TEST(NLTmxMapTest, TilesetIndexAgreesWithGetTilesetForGid)
{
    // The fixed seed makes every round the same on each run, so a failure can be replayed.
    std::mt19937 random(12);
    std::uniform_int_distribution<int> first_gid(-3, 40);
    for (int round = 0; round < 200; ++round)
    {
        NLTmxMap map;
        // count cycles through 0 to 6, so empty lists and single tilesets are covered too.
        const int count = round % 7;
        for (int i = 0; i < count; ++i)
        {
            // Odd rounds draw first ids from -3 to 40, with repeats, zero and negatives possible.
            // Even rounds use 1, 11, 21 and so on.
            map.tilesets.push_back(new NLTmxMapTileset);
            // Mostly ascending, as the editor writes them, with some out of order.
            map.tilesets.back()->firstGid = round % 2 ? first_gid(random) : i * 10 + 1;
        }
        const tmx::TilesetIndex index(map);
        // Ids sit near the first ids used and at the int limits, where an off-by-one in either
        // lookup would show.
        for (int gid : {INT_MIN, -4, -1, 0, 1, 2, 9, 10, 11, 12, 25, 40, 41, 61, INT_MAX})
            ASSERT_EQ(index.find(gid), map.getTilesetForGid(gid)) << round << " " << gid;
    }
}

TEST(NLTmxMapTest, GetTilesetForGidOnALoadedMap)
{
    std::unique_ptr<NLTmxMap> map = loadQuietly("order.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTilesetForGid(0), nullptr);
    // 64 and 65 straddle the first id of walls, so the walk must switch tilesets exactly there.
    EXPECT_EQ(map->getTilesetForGid(64)->name, "ground");
    EXPECT_EQ(map->getTilesetForGid(65)->name, "walls");
    // A far id falls to props, the last tileset whose first id is at most 129.
    EXPECT_EQ(map->getTilesetForGid(129)->name, "props");
}

} // namespace
