#pragma once

#include <rapidxml/rapidxml.hpp>

namespace tmx
{

/// How the reader parses: rapidxml's defaults, and a closing tag must name its element.
constexpr int xmlParseFlags = rapidxml::parse_default | rapidxml::parse_validate_closing_tags;

/// What rapidxml would build from a text, found without building it.
struct XmlShape
{
    int depth = 0;          ///< deepest nesting of elements with contents
    long long elements = 0; ///< element nodes
    long long texts = 0;    ///< data and CDATA nodes
    long long attributes = 0;
    const char* end = nullptr; ///< where the walk stopped
};

/// Walks `text` (NUL-terminated) the way rapidxml parses it with xmlParseFlags, without
/// writing. rapidxml descends one level of recursion per open element and allocates every
/// node from its pool, so a deep or dense enough document would overflow the stack or
/// take far more memory than its text: measuring first lets the reader refuse it.
/// The walk stops at the end of the text, where rapidxml would reject the text (or later:
/// rapidxml never gets past `end`), or as soon as the depth goes beyond `depth_limit`
/// (then `depth` is `depth_limit` + 1). The counts cover every node that starts before
/// `end`, so they are what rapidxml allocates when it parses the whole text and at least
/// that when it gives up.
XmlShape scanXml(const char* text, int depth_limit);

} // namespace tmx
