#include "xmlscan.h"

#include <cstring>
#include <vector>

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

// Moves `p` past the next occurrence of `terminator`; false, with `p` at the end of the
// text, where there is none (rapidxml looks that far before it gives up).
bool skipPast(const char*& p, const char* terminator)
{
    const char* found = std::strstr(p, terminator);
    if (!found)
    {
        p += std::strlen(p);
        return false;
    }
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

// An element's name in the text, for matching its closing tag.
struct Name
{
    const char* start;
    std::size_t size;
};

class Walk
{
public:
    Walk(const char* text, int depth_limit) : m_p(text), m_limit(depth_limit) {}

    XmlShape run();

private:
    Node skipNode();
    Node skipElement();
    Node skipDoctype();
    bool closeElement();

    const char* m_p;
    int m_limit;
    XmlShape m_shape;
    std::vector<Name> m_open; // the elements whose contents the walk is in
    Name m_last_name{nullptr, 0};
};

// The element after '<': name, attributes, then '>' or "/>". rapidxml allocates the node
// before it reads the name, and each attribute once it has read its name.
Node Walk::skipElement()
{
    ++m_shape.elements;
    const char*& p = m_p;
    const char* name = p;
    while (isNodeName(*p))
        ++p;
    if (p == name)
        return Node::Error;
    m_last_name = {name, static_cast<std::size_t>(p - name)};
    skipWhitespace(p);
    while (isAttributeName(*p))
    {
        ++m_shape.attributes;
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
    if (*p != '/')
        return Node::Error;
    ++p;
    if (*p != '>')
        return Node::Error;
    ++p;
    return Node::Done;
}

// "<!DOCTYPE " contents up to its '>', with bracketed sections counted.
Node Walk::skipDoctype()
{
    const char*& p = m_p;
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

// The node after '<' (which the walk has passed), as rapidxml's parse_node tells them apart.
Node Walk::skipNode()
{
    const char*& p = m_p;
    if (p[0] == '?')
    {
        // XML declaration or processing instruction: both end at "?>".
        ++p;
        return skipPast(p, "?>") ? Node::Done : Node::Error;
    }
    if (p[0] != '!')
        return skipElement();
    if (p[1] == '-' && p[2] == '-')
    {
        p += 3;
        return skipPast(p, "-->") ? Node::Done : Node::Error;
    }
    if (std::strncmp(p + 1, "[CDATA[", 7) == 0)
    {
        p += 8;
        if (!skipPast(p, "]]>"))
            return Node::Error;
        ++m_shape.texts;
        return Node::Done;
    }
    if (std::strncmp(p + 1, "DOCTYPE", 7) == 0 && isWhitespace(p[8]))
    {
        p += 9;
        return skipDoctype();
    }
    // Any other "<!" node is skipped up to its '>'.
    ++p;
    p += std::strcspn(p, ">");
    if (*p == 0)
        return Node::Error;
    ++p;
    return Node::Done;
}

// "</" name '>' (the walk is past "</"); false where rapidxml stops.
bool Walk::closeElement()
{
    const char*& p = m_p;
    const char* name = p;
    while (isNodeName(*p))
        ++p;
    const Name& open = m_open.back();
    const std::size_t size = static_cast<std::size_t>(p - name);
    if (size != open.size || std::memcmp(name, open.start, size) != 0)
        return false;
    skipWhitespace(p);
    if (*p != '>')
        return false;
    ++p;
    m_open.pop_back();
    return true;
}

XmlShape Walk::run()
{
    const char*& p = m_p;
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    for (;;)
    {
        skipWhitespace(p);
        if (m_open.empty())
        {
            // Top level: only nodes and white space.
            if (*p != '<')
                break;
        }
        else
        {
            // Element contents: text that is not all white space makes a data node.
            if (*p != '<' && *p != 0)
            {
                ++m_shape.texts;
                p += std::strcspn(p, "<");
            }
            if (*p == 0)
                break;
            if (p[1] == '/')
            {
                p += 2;
                if (!closeElement())
                    break;
                continue;
            }
        }
        ++p;
        const Node node = skipNode();
        if (node == Node::Error)
            break;
        if (node == Node::Opened)
        {
            m_open.push_back(m_last_name);
            if (static_cast<int>(m_open.size()) > m_shape.depth)
                m_shape.depth = static_cast<int>(m_open.size());
            if (m_shape.depth > m_limit)
                break;
        }
    }
    m_shape.end = p;
    return m_shape;
}

} // namespace

XmlShape scanXml(const char* text, int depth_limit)
{
    return Walk(text, depth_limit).run();
}

} // namespace tmx
