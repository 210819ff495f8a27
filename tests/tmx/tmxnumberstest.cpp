#include "tmxnumbers.h"
#include "xmlnesting.h"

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

TEST(XmlNestingTest, DepthAsRapidxmlDescends)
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
        {"<a></b  ><c><d></d></c></a>", 2},
        // Where rapidxml stops, the walk has seen at least as deep.
        {"<a><b><c>", 3},
        {"<a><b x=1><c><d>", 1},
        {"<a><b/ ><c><d>", 1},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(tmx::xmlNestingDepth(expected.text, 100), expected.depth) << expected.text;

    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<a>";
    EXPECT_EQ(tmx::xmlNestingDepth(deep.c_str(), 10), 11);
}

} // namespace
