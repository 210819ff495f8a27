/*
 * Feeds the TMX reader files and texts it must refuse, and checks that each refusal gives a null
 * map and exactly the one sf::err() line expected. loadMap starts its lines with its own name and
 * the path, while parseMap uses its name alone. A file that cannot be opened gets a shorter form
 * with no second colon. Each check opens a DiagnosticCapture first, so only the lines of that call
 * are compared. The nesting test probes both sides of the depth bound with texts built in memory.
 */
#include "diagnosticcapture.h"
#include "nltmxmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// BRIMHOLD_TEST_DATA is a string-literal macro, so the slash is joined at compile time and file
// names are appended to the result.
const std::string data_dir = BRIMHOLD_TEST_DATA "/";

// Every file the reader refuses: one line naming the file and the fault, and no map.
// The whole suite runs with leak detection, so a record left behind on any of these
// paths fails it too.
TEST(BadMapTest, EachFaultGivesOneLineAndNoMap)
{
    const struct
    {
        // Name under the bad/ directory, streamed on failure so a failing case names itself.
        const char* file;
        // Text after "loadMap: <path>: ", with the newline added at the comparison. The cases show
        // elements counted from 1 and layers and groups quoted by name, with long names cut with
        // "..." and control characters shown as '?'. A non-numeric width reads as 0, and the cell
        // bound counts all layers together, so a layer whose cells alone would fit can still be
        // the one named.
        std::string message;
    } cases[] = {
        // A required element or attribute is missing.
        {"no_map.tmx", "no <map> element at the top level"},
        {"map_not_top_level.tmx", "no <map> element at the top level"},
        {"empty_file.tmx", "no <map> element at the top level"},
        {"map_no_width.tmx", "<map> has no attribute \"width\""},
        {"map_no_tileheight.tmx", "<map> has no attribute \"tileheight\""},
        {"external_tileset.tmx", "<tileset> 1 has no attribute \"name\""},
        {"tileset_no_tilewidth.tmx", "<tileset> 2 has no attribute \"tilewidth\""},
        {"tileset_no_tileheight.tmx", "<tileset> 1 has no attribute \"tileheight\""},
        {"tileset_no_image.tmx", "<tileset> 1 has no <image> element"},
        {"image_no_source.tmx", "<image> of <tileset> 1 has no attribute \"source\""},
        {"layer_no_name.tmx", "<layer> 1 has no attribute \"name\""},
        {"layer_no_width.tmx", "<layer> 2 \"Top\" has no attribute \"width\""},
        {"layer_no_height.tmx", "<layer> 1 \"Ground\" has no attribute \"height\""},
        {"layer_no_data.tmx", "<layer> 2 \"Top\" has no <data> element"},
        {"layer_name_control_chars.tmx",
         "<layer> 1 \"two?lines?and a name far longer than any message would want to s...\" has "
         "no attribute \"width\""},
        {"group_no_name.tmx", "<objectgroup> 1 has no attribute \"name\""},
        {"object_no_x.tmx", "<object> 2 of <objectgroup> 1 \"Units\" has no attribute \"x\""},
        {"object_no_y.tmx", "<object> 1 of <objectgroup> 1 \"Units\" has no attribute \"y\""},
        {"property_no_name.tmx",
         "<property> 1 of <object> 1 of <objectgroup> 1 \"Units\" has no attribute \"name\""},
        // Not well-formed XML: the parser's words and where it stopped.
        {"unclosed.tmx", "not well-formed XML: unexpected end of data at byte 237"},
        {"unquoted_attribute.tmx", "not well-formed XML: expected ' or \" at byte 11"},
        {"text_before_map.tmx", "not well-formed XML: expected < at byte 0"},
        {"bad_entity.tmx", "not well-formed XML: invalid numeric character entity at byte 111"},
        {"truncated_comment.tmx", "not well-formed XML: unexpected end of data at byte 90"},
        {"nested_too_deep.tmx", "elements nest deeper than the bound of 256 levels"},
        // Layer sizes.
        {"layer_zero_width.tmx", "<layer> 1 \"Ground\" is 0 x 2 tiles; both must be positive"},
        {"layer_negative_height.tmx",
         "<layer> 1 \"Ground\" is 2 x -3 tiles; both must be positive"},
        {"layer_text_width.tmx", "<layer> 1 \"Ground\" is 0 x 2 tiles; both must be positive"},
        {"layer_not_fitting_int.tmx", "<layer> 1 \"Ground\" is 100000 x 100000 tiles, beyond the "
                                      "bound of 33554432 cells for all layers of a map"},
        {"layer_beyond_bound.tmx", "<layer> 1 \"Ground\" is 6000 x 6000 tiles, beyond the bound "
                                   "of 33554432 cells for all layers of a map"},
        {"layers_beyond_bound_together.tmx", "<layer> 3 \"Top\" is 2000 x 1000 tiles, beyond the "
                                             "bound of 33554432 cells for all layers of a map"},
    };
    // A fresh capture each round keeps one file's lines out of the next comparison, and the
    // unique_ptr frees any map a faulty reader might still return.
    for (const auto& expected : cases)
    {
        const std::string path = data_dir + "bad/" + expected.file;
        DiagnosticCapture capture;
        std::unique_ptr<NLTmxMap> map(loadMap(path));
        EXPECT_EQ(map, nullptr) << expected.file;
        // Exact equality, so a second line, such as a warning before the refusal, fails the case
        // as surely as a wrong message does.
        EXPECT_EQ(capture.errors(), "loadMap: " + path + ": " + expected.message + "\n");
    }
}

TEST(BadMapTest, FileThatDoesNotExist)
{
    DiagnosticCapture capture;
    const std::string path = data_dir + "no such file.tmx";
    EXPECT_EQ(loadMap(path), nullptr);
    // This message has no colon after a path; the path follows "could not open file", spaces and
    // all.
    EXPECT_EQ(capture.errors(), "loadMap: could not open file " + path + "\n");
}

TEST(BadMapTest, ParseMapNamesItselfInPlaceOfAFile)
{
    DiagnosticCapture capture;
    std::string text = "<map width='1' height='1' tilewidth='1'/>";
    // parseMap takes a writable char buffer, so the text lives in a std::string, and &text[0]
    // passes it with the terminating null the string keeps.
    EXPECT_EQ(parseMap(&text[0]), nullptr);
    // With no file there is no path, so the prefix is the function's name alone.
    EXPECT_EQ(capture.errors(), "parseMap: <map> has no attribute \"tileheight\"\n");
}

TEST(BadMapTest, NestingUpToTheBoundIsRead)
{
    // The map is one level; the bound allows that many more inside it.
    std::string deep = "<map width='1' height='1' tilewidth='1' tileheight='1'>";
    // Adds tmxMaxNesting - 1 levels below the map, so with the map the text nests exactly
    // tmxMaxNesting deep, 256 by the message below.
    for (int i = 1; i < tmxMaxNesting; ++i)
        deep += "<g a='1'>";
    for (int i = 1; i < tmxMaxNesting; ++i)
        deep += "</g>";
    deep += "</map>";
    std::string deeper = deep;
    // Inserting before the first closing tag puts one more empty element inside the innermost <g>,
    // one level past the bound.
    deeper.insert(deeper.find("</g>"), "<g></g>");

    DiagnosticCapture capture;
    std::unique_ptr<NLTmxMap> map(parseMap(&deep[0]));
    EXPECT_NE(map, nullptr);
    // A text accepted at the bound must also leave sf::err() empty.
    EXPECT_EQ(capture.errors(), "");
    EXPECT_EQ(parseMap(&deeper[0]), nullptr);
    // The capture keeps collecting across both calls, so this equality also proves the first parse
    // wrote nothing.
    EXPECT_EQ(capture.errors(), "parseMap: elements nest deeper than the bound of 256 levels\n");
}

} // namespace
