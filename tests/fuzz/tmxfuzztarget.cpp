// Fuzz target for the map reader. Built two ways: with clang's libFuzzer by
// scripts/fuzz-tmx.sh, and with the normal compiler into tmx_fuzz_replay, which runs the
// seed corpus through the same function as part of the test suite.
#include "nltmxmap.h"
#include "xmlnesting.h"

#include <SFML/System/Err.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <streambuf>
#include <vector>

namespace
{

// Swallows the reader's messages: most fuzz inputs are refused.
class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
};

// The longest chain of elements below `node`.
int elementChain(const rapidxml::xml_node<char>* node)
{
    int longest = 0;
    for (const rapidxml::xml_node<char>* child = node->first_node(); child;
         child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element)
            longest = std::max(longest, 1 + elementChain(child));
    }
    return longest;
}

// The reader trusts xmlNestingDepth to keep rapidxml off deep recursion. Where rapidxml
// accepts the text, the walk must agree with the tree it built: every element on the
// longest chain but its last holds contents, and the last may too.
void checkNestingDepth(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const int depth = tmx::xmlNestingDepth(text.data(), tmxMaxNesting);
    if (depth > tmxMaxNesting)
        return;
    rapidxml::xml_document<char> doc;
    try
    {
        doc.parse<rapidxml::parse_default>(text.data());
    }
    catch (const rapidxml::parse_error&)
    {
        return;
    }
    const int chain = elementChain(&doc);
    if (depth < chain - 1 || depth > chain)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NullBuffer null_buffer;
    static std::streambuf* const previous = sf::err().rdbuf(&null_buffer);
    (void)previous;

    // parseMap needs a writable NUL-terminated text.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    delete parseMap(text.data());

    checkNestingDepth(data, size);
    return 0;
}
