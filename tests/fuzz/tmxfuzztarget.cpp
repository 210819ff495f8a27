// Fuzz target for the map reader. Built two ways: with clang's libFuzzer by
// scripts/fuzz-tmx.sh, and with the normal compiler into tmx_fuzz_replay, which runs the
// seed corpus through the same function as part of the test suite.
#include "nltmxmap.h"
#include "xmlscan.h"

#include <SFML/System/Err.hpp>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// What rapidxml built below `node`: its longest chain of elements and every node counted
// as scanXml counts them.
struct Tree
{
    int chain = 0;
    long long elements = 0;
    long long texts = 0;
    long long attributes = 0;
};

void measure(const rapidxml::xml_node<char>* node, int depth, Tree& tree)
{
    for (const rapidxml::xml_node<char>* child = node->first_node(); child;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
        {
            ++tree.texts;
            continue;
        }
        ++tree.elements;
        tree.chain = std::max(tree.chain, depth + 1);
        for (auto* attribute = child->first_attribute(); attribute;
             attribute = attribute->next_attribute())
            ++tree.attributes;
        measure(child, depth + 1, tree);
    }
}

// The reader trusts scanXml to keep rapidxml off deep recursion and to count the nodes
// rapidxml takes from its pool. Where rapidxml accepts the text, the walk must agree with
// the tree it built: every element on the longest chain but its last holds contents, and
// the last may too. Where rapidxml refuses it, rapidxml must stop no later than the walk,
// so it never allocates a node the walk did not count.
void checkScan(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const tmx::XmlShape shape = tmx::scanXml(text.data(), tmxMaxNesting);
    if (shape.depth > tmxMaxNesting)
        return;
    const char* text_end = text.data() + std::strlen(text.data());
    rapidxml::xml_document<char> doc;
    try
    {
        doc.parse<tmx::xmlParseFlags>(text.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        if (error.where<char>() > shape.end)
            std::abort();
        return;
    }
    Tree tree;
    measure(&doc, 0, tree);
    if (shape.end != text_end || shape.elements != tree.elements || shape.texts != tree.texts ||
        shape.attributes != tree.attributes)
        std::abort();
    if (shape.depth < tree.chain - 1 || shape.depth > tree.chain)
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

    checkScan(data, size);
    return 0;
}
