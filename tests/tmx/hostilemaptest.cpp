/*
 * Loads maps that are hostile in shape rather than syntax: unsupported layer encodings,
 * over-filled layers, files that are not regular or are too large, and texts whose node counts
 * need more memory than the reader allows. A TempDir holds the files built at run time, including
 * a FIFO and a sparse file, and removes them afterwards. Each case gives the exact lines expected
 * after the loadMap prefix, plus either a check to run on the accepted map or none, meaning the
 * map must be refused. A second test reads a map of exactly the cell bound and one just past it.
 */
#include "diagnosticcapture.h"
#include "nltmxmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

const std::string data_dir = BRIMHOLD_TEST_DATA "/hostile/";

// A directory of its own for the files a test makes, removed with everything in it.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer;
        // on success it names a new, unique directory.
        std::string pattern = (fs::temp_directory_path() / "brimhold_tmx_XXXXXX").string();
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        // The error_code overload keeps remove_all from throwing out of a destructor, and a failed
        // cleanup is ignored.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = file(name);
        // Binary mode writes the bytes unchanged. The temporary stream is flushed and closed at
        // the end of the statement, before the path is returned and read.
        std::ofstream(path, std::ios::binary).write(text.data(), text.size());
        return path;
    }

    // An empty name yields the directory itself, which the "directory" case loads.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::vector<int> cells(const NLTmxMapLayer& layer)
{
    // Copies width * height ids from data, so expectations compare whole layers, including cells
    // the CSV left out.
    return std::vector<int>(layer.data, layer.data + layer.width * layer.height);
}

// The loader's bound in MiB for a file of `bytes`, as the refusal names it.
std::string memoryLine(std::size_t bytes)
{
    // The long long keeps twice a large size from overflowing, and the shift by 20 turns bytes
    // into whole MiB, rounding down. Taking the 200 MiB from the refusal's own wording, a
    // 12,000,000-byte file gives about 22 + 200 = 222 MiB.
    const long long bound = (2 * static_cast<long long>(bytes) + tmxMemorySlackBytes) >> 20;
    return "needs more memory to read than its bound of " + std::to_string(bound) +
           " MiB (twice its size plus 200 MiB)";
}

// A valid 1 x 1 map opening tag, shared by the texts built below.
const std::string map_head = "<map width='1' height='1' tilewidth='8' tileheight='8'>";

// Files a map editor, a careless hand or a hostile sender can make. Each gives the lines
// expected (a refused map exactly one, an accepted one at most one for each kind of fault)
// and no wrong tile id; the suite runs under the sanitizers, with leak detection.
TEST(HostileMapTest, EachGivesItsLinesAndNeverAWrongTile)
{
    TempDir dir;
    using Check = std::function<void(const NLTmxMap&)>;
    // The CSV layer "Top" beside the hostile one still reads.
    const Check ground_empty = [](const NLTmxMap& map)
    {
        // ASSERT returns from the lambda only, so a wrong layer count skips the cell checks
        // without ending the case loop.
        ASSERT_EQ(map.layers.size(), 2u);
        EXPECT_EQ(map.layers[0]->name, "Ground");
        // The hostile Ground layer keeps all four cells 0 and never holds ids decoded from data
        // the reader does not support.
        EXPECT_EQ(cells(*map.layers[0]), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(cells(*map.layers[1]), (std::vector<int>{5, 6, 7, 8}));
    };

    std::string overfilled = map_head;
    // 20000 one-cell layers, each with two ids, so every layer over-fills by one; the reader must
    // give one line with a count, not 20000 lines.
    for (int i = 0; i < 20000; ++i)
        overfilled += "<layer name='L' width='1' height='1'><data>1,2</data></layer>";
    overfilled += "</map>";

    // rapidxml takes about 96 bytes for each element and 56 for each attribute.
    std::string elements = map_head;
    // About 12,000,000 bytes of <a/>. By the estimate above, 3,000,000 elements take about 275
    // MiB, above the roughly 222 MiB that memoryLine gives for this size.
    for (int i = 0; i < 3000000; ++i)
        elements += "<a/>";
    elements += "</map>";
    std::string attributes = "<map width='1' height='1' tilewidth='8' tileheight='8' ";
    // 4,500,000 empty attributes make about 18,000,000 bytes. At 56 bytes each they take about 240
    // MiB, against a bound of about 234 MiB.
    for (int i = 0; i < 4500000; ++i)
        attributes += "a=''";
    attributes += "/>";

    const std::string fifo = dir.file("fifo.tmx");
    // A FIFO with no writer blocks an open for reading, so this case finishes only if the loader
    // refuses it first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string too_large = dir.write("too_large.tmx", map_head + "</map>");
    // One byte past tmxMaxFileBytes, the smallest size the bound must refuse.
    fs::resize_file(too_large, tmxMaxFileBytes + 1); // sparse: takes no disk

    const struct
    {
        // Label for SCOPED_TRACE, since several paths are only built at run time.
        const char* what;
        std::string path;
        std::vector<std::string> lines; // after "loadMap: <path>: "
        Check loaded;                   // null: refused
    } cases[] = {
        {"base64",
         data_dir + "base64.tmx",
         {"<layer> 1 \"Ground\" holds base64 data, not CSV: left empty"},
         ground_empty},
        {"zlib",
         data_dir + "base64_zlib.tmx",
         {"<layer> 1 \"Ground\" holds base64+zlib data, not CSV: left empty"},
         ground_empty},
        {"gzip",
         data_dir + "base64_gzip.tmx",
         {"<layer> 1 \"Ground\" holds base64+gzip data, not CSV: left empty"},
         ground_empty},
        {"XML tiles",
         data_dir + "xml_tiles.tmx",
         {"<layer> 1 \"Ground\" holds <tile> elements, not CSV: left empty"},
         ground_empty},
        {"infinite map",
         data_dir + "infinite.tmx",
         {"<layer> 1 \"Ground\" holds <chunk> elements, not CSV: left empty"},
         ground_empty},
        {"faults of two kinds",
         data_dir + "many_faults.tmx",
         {"<layer> 1 \"A\" holds base64 data, not CSV: left empty (and 2 more layers like it)",
          "<layer> 2 \"B\" has 3 tile ids for 1 cells; the last 2 are ignored (and 1 more "
          "layer like it)"},
         [](const NLTmxMap& map)
         {
             // One line per kind of fault names its first layer and counts the rest. Layers 1, 3
             // and 5 are left empty, layers 2 and 4 keep only their first id, and layer 6 reads as
             // written.
             ASSERT_EQ(map.layers.size(), 6u);
             const std::vector<std::vector<int>> expected = {{0, 0}, {1},    {0, 0},
                                                             {4},    {0, 0}, {6, 7}};
             for (std::size_t i = 0; i < expected.size(); ++i)
                 EXPECT_EQ(cells(*map.layers[i]), expected[i]) << map.layers[i]->name;
         }},
        {"20000 over-filled layers",
         dir.write("overfilled.tmx", overfilled),
         {"<layer> 1 \"L\" has 2 tile ids for 1 cells; the last 1 are ignored (and 19999 more "
          "layers like it)"},
         [](const NLTmxMap& map)
         {
             ASSERT_EQ(map.layers.size(), 20000u);
             // The last layer still stores the first of its two ids, so reporting stopped after
             // one line while reading did not.
             EXPECT_EQ(map.layers.back()->data[0], 1);
         }},
        {"faults before a refusal",
         data_dir + "faults_then_refused.tmx",
         {"<object> 2 of <objectgroup> 1 \"Units\" has no attribute \"y\""},
         nullptr},
        {"mismatched closing tag",
         data_dir + "mismatched_closing.tmx",
         {"not well-formed XML: invalid closing tag name at byte 244"},
         nullptr},
        {"element-dense",
         dir.write("elements.tmx", elements),
         {memoryLine(elements.size())},
         nullptr},
        {"attribute-dense",
         dir.write("attributes.tmx", attributes),
         {memoryLine(attributes.size())},
         nullptr},
        {"FIFO", fifo, {"is not a regular file"}, nullptr},
        {"directory", dir.file(""), {"is not a regular file"}, nullptr},
        {"device", "/dev/null", {"is not a regular file"}, nullptr},
        {"too large", too_large, {"is larger than the bound of 1073741824 bytes"}, nullptr},
    };
    for (const auto& expected : cases)
    {
        // Labels every failure in this round with the case.
        SCOPED_TRACE(expected.what);
        DiagnosticCapture capture;
        std::unique_ptr<NLTmxMap> map(loadMap(expected.path));
        std::string lines;
        for (const std::string& line : expected.lines)
            lines += "loadMap: " + expected.path + ": " + line + "\n";
        EXPECT_EQ(capture.errors(), lines);
        // A null check means the map must be refused; its lines were already compared above.
        if (!expected.loaded)
        {
            EXPECT_EQ(map, nullptr);
            continue;
        }
        // ASSERT leaves the whole test on a null map, skipping later cases, since the check would
        // dereference it.
        ASSERT_NE(map, nullptr);
        expected.loaded(*map);
    }
}

// The cell bound holds for every layer format: a layer left empty still has its cells.
TEST(HostileMapTest, MapOfExactlyTheCellBound)
{
    // Missing cells are empty, so a short CSV text fills the widest map.
    auto wideMap = [](long long width)
    {
        const std::string w = std::to_string(width);
        return "<map width='" + w + "' height='1' tilewidth='8' tileheight='8'>" +
               "<layer name='Wide' width='" + w + "' height='1'><data>7,8</data></layer></map>";
    };
    // One capture spans both parses, so the final comparison also shows the first parse wrote
    // nothing.
    DiagnosticCapture capture;
    // tmxMaxMapCells x 1 tiles, exactly at the bound, so it must load.
    std::string text = wideMap(tmxMaxMapCells);
    std::unique_ptr<NLTmxMap> map(parseMap(&text[0]));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(capture.errors(), "");
    const NLTmxMapLayer& layer = *map->layers.at(0);
    EXPECT_EQ(layer.width, tmxMaxMapCells);
    EXPECT_EQ(layer.data[0], 7);
    EXPECT_EQ(layer.data[1], 8);
    // The last cell, far past the two ids given, must read 0.
    EXPECT_EQ(layer.data[tmxMaxMapCells - 1], 0);
    // Frees the bound-sized layer, 128 MiB with 4-byte ints, before the second parse.
    map.reset();

    // One cell past the bound; the message shows the bound as 33554432 and the width as read.
    text = wideMap(tmxMaxMapCells + 1);
    EXPECT_EQ(parseMap(&text[0]), nullptr);
    EXPECT_EQ(capture.errors(), "parseMap: <layer> 1 \"Wide\" is 33554433 x 1 tiles, beyond the "
                                "bound of 33554432 cells for all layers of a map\n");
}

} // namespace
