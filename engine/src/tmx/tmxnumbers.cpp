#include "tmxnumbers.h"

#include <algorithm>
#include <climits>

namespace tmx
{
namespace
{

// Accumulates decimal digits from `p`, saturating once the value leaves the range of int;
// gives the value with `negative` applied and leaves `p` on the first non-digit.
int readDigits(const unsigned char*& p, bool negative)
{
    // One past INT_MAX: the magnitude of INT_MIN. Nothing above it is ever needed.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (unsigned digit = *p - '0'; digit < 10; digit = *++p - '0')
        magnitude = std::min(magnitude * 10 + digit, limit);
    if (negative)
        return static_cast<int>(-magnitude);
    return static_cast<int>(std::min(magnitude, static_cast<long long>(INT_MAX)));
}

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Kinds of characters in a tile list.
enum CharKind : unsigned char
{
    TokenChar = 0,
    Separator = 1,
    End = 2,
};

struct CharKinds
{
    unsigned char kind[256] = {};

    CharKinds()
    {
        for (unsigned char c : {' ', '\t', ',', '\n', '\r'})
            kind[c] = Separator;
        kind[0] = End;
    }
};

const CharKinds kinds;

} // namespace

int readInt(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (isSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    return readDigits(p, negative);
}

std::size_t readTileIds(const char* text, int* cells, std::size_t count)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t tokens = 0;
    for (;;)
    {
        while (kinds.kind[*p] == Separator)
            ++p;
        if (*p == 0)
            break;
        if (tokens < count)
        {
            // A token never holds a separator, so the only white space atoi could skip
            // inside it is vertical tab and form feed.
            while (*p == '\v' || *p == '\f')
                ++p;
            bool negative = false;
            if (*p == '+' || *p == '-')
                negative = *p++ == '-';
            cells[tokens] = readDigits(p, negative);
        }
        ++tokens;
        while (kinds.kind[*p] == TokenChar)
            ++p;
    }
    if (tokens < count)
        std::fill(cells + tokens, cells + count, 0);
    return tokens;
}

} // namespace tmx
