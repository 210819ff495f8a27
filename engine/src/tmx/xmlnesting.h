#pragma once

namespace tmx
{

/// The deepest nesting of elements whose contents rapidxml parses (a self-closed element
/// adds no level) while it parses `text` (NUL-terminated) with its default flags, or
/// `limit` + 1 as soon as the nesting goes beyond `limit`.
/// rapidxml descends one level of recursion per open element, so a deep enough document
/// would overflow the stack; measuring first lets the reader refuse it. The walk follows
/// rapidxml's own grammar and character classes and never writes. Where rapidxml would
/// reject the text, the walk may stop early or carry on: either way it has seen every
/// level rapidxml reaches before it gives up.
int xmlNestingDepth(const char* text, int limit);

} // namespace tmx
