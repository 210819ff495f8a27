#include "xmlnesting.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>

namespace tmx
{
namespace
{

using Tables = rapidxml::internal::lookup_tables<0>;

bool isWhitespace(char c)
{
    return Tables::lookup_whitespace[static_cast<unsigned char>(c)];
}

bool isNodeName(char c)
{
    return Tables::lookup_node_name[static_cast<unsigned char>(c)];
}

bool isAttributeName(char c)
{
    return Tables::lookup_attribute_name[static_cast<unsigned char>(c)];
}

void skipWhitespace(const char*& p)
{
    while (isWhitespace(*p))
        ++p;
}

// Moves `p` past the next occurrence of `terminator`; false at the end of the text.
bool skipPast(const char*& p, const char* terminator)
{
    const char* found = std::strstr(p, terminator);
    if (!found)
        return false;
    p = found + std::strlen(terminator);
    return true;
}

// What a node after '<' turned out to be.
enum class Node
{
    Opened, // an element whose contents follow
    Done,   // anything complete: a self-closed element, comment, declaration, ...
    Error,  // rapidxml stops here
};

// The element after '<': name, attributes, then '>' or "/>".
Node skipElement(const char*& p)
{
    const char* name = p;
    while (isNodeName(*p))
        ++p;
    if (p == name)
        return Node::Error;
    skipWhitespace(p);
    while (isAttributeName(*p))
    {
        while (isAttributeName(*p))
            ++p;
        skipWhitespace(p);
        if (*p != '=')
            return Node::Error;
        ++p;
        skipWhitespace(p);
        const char quote = *p;
        if (quote != '\'' && quote != '"')
            return Node::Error;
        ++p;
        // Entity references never hold a quote, so the value ends at the next one.
        const char stop[2] = {quote, 0};
        p += std::strcspn(p, stop);
        if (*p != quote)
            return Node::Error;
        ++p;
        skipWhitespace(p);
    }
    if (*p == '>')
    {
        ++p;
        return Node::Opened;
    }
    if (p[0] == '/' && p[1] == '>')
    {
        p += 2;
        return Node::Done;
    }
    return Node::Error;
}

// "<!DOCTYPE " contents up to its '>', with bracketed sections counted.
Node skipDoctype(const char*& p)
{
    while (*p != '>')
    {
        if (*p == 0)
            return Node::Error;
        if (*p != '[')
        {
            ++p;
            continue;
        }
        ++p;
        int depth = 1;
        while (depth > 0)
        {
            if (*p == 0)
                return Node::Error;
            if (*p == '[')
                ++depth;
            else if (*p == ']')
                --depth;
            ++p;
        }
    }
    ++p;
    return Node::Done;
}

// The node after '<' (which `p` has passed), as rapidxml's parse_node tells them apart.
Node skipNode(const char*& p)
{
    if (p[0] == '?')
    {
        // XML declaration or processing instruction: both end at "?>".
        ++p;
        return skipPast(p, "?>") ? Node::Done : Node::Error;
    }
    if (p[0] != '!')
        return skipElement(p);
    if (p[1] == '-' && p[2] == '-')
    {
        p += 3;
        return skipPast(p, "-->") ? Node::Done : Node::Error;
    }
    if (std::strncmp(p + 1, "[CDATA[", 7) == 0)
    {
        p += 8;
        return skipPast(p, "]]>") ? Node::Done : Node::Error;
    }
    if (std::strncmp(p + 1, "DOCTYPE", 7) == 0 && isWhitespace(p[8]))
    {
        p += 9;
        return skipDoctype(p);
    }
    // Any other "<!" node is skipped up to its '>'.
    ++p;
    p += std::strcspn(p, ">");
    if (*p == 0)
        return Node::Error;
    ++p;
    return Node::Done;
}

} // namespace

int xmlNestingDepth(const char* text, int limit)
{
    const char* p = text;
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    int depth = 0;
    int deepest = 0;
    for (;;)
    {
        if (depth == 0)
        {
            // Top level: only nodes and white space.
            skipWhitespace(p);
            if (*p != '<')
                return deepest;
            ++p;
        }
        else
        {
            // Element contents: text runs to the next '<'.
            p += std::strcspn(p, "<");
            if (*p == 0)
                return deepest;
            if (p[1] == '/')
            {
                p += 2;
                while (isNodeName(*p))
                    ++p;
                skipWhitespace(p);
                if (*p != '>')
                    return deepest;
                ++p;
                --depth;
                continue;
            }
            ++p;
        }
        switch (skipNode(p))
        {
        case Node::Opened:
            ++depth;
            if (depth > deepest)
                deepest = depth;
            if (deepest > limit)
                return deepest;
            break;
        case Node::Done:
            break;
        case Node::Error:
            return deepest;
        }
    }
}

} // namespace tmx
