#include "tmxnumbers.h"
#include "xmlscan.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

// What the C library gives: strtok over the separators and atoi on each token, with
// atoi's out-of-range case (undefined) replaced by the saturated value.
std::vector<int> strtokAtoi(std::string text)
{
    std::vector<int> values;
    for (char* token = std::strtok(&text[0], " \t,\n\r"); token;
         token = std::strtok(nullptr, " \t,\n\r"))
    {
        const long long value = std::strtoll(token, nullptr, 10);
        values.push_back(
            static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value))));
    }
    return values;
}

TEST(TmxNumbersTest, TileIdsMatchStrtokAndAtoiOnRandomText)
{
    // Texts made of the characters that matter: separators, atoi's other white space,
    // signs, digits (runs long enough to overflow), letters and a dot.
    const char alphabet[] = " \t,\n\r\v\f+-0123456789999999999aZ.";
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 20000; ++round)
    {
        std::string text;
        for (int i = length(random); i > 0; --i)
            text += alphabet[pick(random)];
        const std::vector<int> expected = strtokAtoi(text);

        // Room for every token and two more, which must come back 0.
        std::vector<int> cells(expected.size() + 2, -1);
        ASSERT_EQ(tmx::readTileIds(text.c_str(), cells.data(), cells.size()), expected.size())
            << '"' << text << '"';
        std::vector<int> want = expected;
        want.resize(cells.size(), 0);
        ASSERT_EQ(cells, want) << '"' << text << '"';

        // Too little room: only the first tokens are stored, nothing past the array.
        if (!expected.empty())
        {
            std::vector<int> short_cells(expected.size() - 1);
            ASSERT_EQ(tmx::readTileIds(text.c_str(), short_cells.data(), short_cells.size()),
                      expected.size());
            ASSERT_TRUE(std::equal(short_cells.begin(), short_cells.end(), expected.begin()));
        }

        // A single number reads as atoi reads the whole text.
        const long long single = std::strtoll(text.c_str(), nullptr, 10);
        ASSERT_EQ(tmx::readInt(text.c_str()),
                  std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, single)))
            << '"' << text << '"';
    }
}

TEST(XmlScanTest, DepthAsRapidxmlDescends)
{
    const struct
    {
        const char* text;
        int depth;
    } cases[] = {
        {"", 0},
        {"<a/>", 0}, // nothing to descend into
        {"<a></a>", 1},
        {"\xEF\xBB\xBF<a><b><c/></b></a>", 2},
        {"<a><b></b><b><c></c></b></a>", 3},
        {"<a x='>' y=\"<b>\"><b/></a>", 1},
        {"<a><!-- <b><c><d> --><b/></a>", 1},
        {"<a><![CDATA[<b><c>]]></a>", 1},
        {"<!DOCTYPE a [ <!ELEMENT a ANY> <!-- [ ] --> ]><a><b></b></a>", 2},
        {"<?xml version='1.0'?><?pi <b><c> ?><a><b/></a>", 1},
        {"<a>text &amp; more <b>x</b> tail</a>", 2},
        {"<a><b></b  ><c><d></d></c></a>", 3},
        // Where rapidxml stops, the walk has seen at least as deep.
        {"<a><b><c>", 3},
        {"<a><b x=1><c><d>", 1},
        {"<a><b/ ><c><d>", 1},
        {"<a></b><c><d></d></c></a>", 1},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(tmx::scanXml(expected.text, 100).depth, expected.depth) << expected.text;

    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<a>";
    EXPECT_EQ(tmx::scanXml(deep.c_str(), 10).depth, 11);
}

// The counts bound what rapidxml takes from its pool, so they must miss nothing it
// allocates; where it stops, the walk stops no earlier.
TEST(XmlScanTest, CountsTheNodesRapidxmlAllocates)
{
    const struct
    {
        const char* text;
        long long elements;
        long long texts;
        long long attributes;
        std::size_t end; // where the walk stops
    } cases[] = {
        {"<a/>", 1, 0, 0, 4},
        {"<a x='1' y=\"2\"><b z='3'/></a>", 2, 0, 3, 29},
        // White space alone makes no data node; anything else does, in pieces around
        // children and CDATA.
        {"<a>\n <b/>\t</a>", 2, 0, 0, 14},
        {"<a> x <b/>y<![CDATA[z]]>w</a>", 2, 4, 0, 29},
        {"<![CDATA[top]]><a/>", 1, 1, 0, 19},
        // Declarations, instructions, comments and doctypes make no node.
        {"<?xml version='1.0'?><!DOCTYPE a><!-- c --><?pi x?><a/>", 1, 0, 0, 55},
        // rapidxml allocates an element before its name and an attribute before its '='.
        {"<a><>", 2, 0, 0, 4},
        {"<a b c='1'>", 1, 0, 1, 5},
        {"<a><b></a>", 2, 0, 0, 9},
        {"<a>text", 1, 1, 0, 7},
        {"<a><!-- open", 1, 0, 0, 12},
        {"<a/x>", 1, 0, 0, 3},
    };
    for (const auto& expected : cases)
    {
        const tmx::XmlShape shape = tmx::scanXml(expected.text, 100);
        EXPECT_EQ(shape.elements, expected.elements) << expected.text;
        EXPECT_EQ(shape.texts, expected.texts) << expected.text;
        EXPECT_EQ(shape.attributes, expected.attributes) << expected.text;
        EXPECT_EQ(static_cast<std::size_t>(shape.end - expected.text), expected.end)
            << expected.text;
    }
}

} // namespace
