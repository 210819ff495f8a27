#pragma once

#include <cstddef>

// Number reading for map files. Both functions give what the C library's atoi gives
// (leading white space, an optional sign, decimal digits up to the first other
// character, 0 for a text that does not begin with a number), except that a value
// beyond the range of int reads as INT_MAX or INT_MIN instead of being undefined.
namespace tmx
{

/// Reads one number from a NUL-terminated text.
int readInt(const char* text);

/// Splits a NUL-terminated tile list into tokens at every run of the separators
/// blank, tab, comma, line feed and carriage return, exactly as strtok(text, " \t,\n\r")
/// would, and stores readInt of token k in cells[k]. Tokens past `count` are counted but
/// not stored; cells without a token are set to 0. Does not write into the text.
/// @return the number of tokens in the text.
std::size_t readTileIds(const char* text, int* cells, std::size_t count);

} // namespace tmx
