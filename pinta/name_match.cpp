#include "name_match.h"

#include <cstring>

#include "text_scan.h"

namespace {

inline char folded(char c) {
    return c == '_' ? ' ' : asciiLower(c);
}

// The other spelling of a folded character: its upper case, or "_" for a
// blank; the character itself when it has none.
char otherSpelling(char c) {
    if (c == ' ')
        return '_';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first place in [from, last] where first or other stands, or NULL.
const char *nextCandidate(const char *from, const char *last, char first, char other) {
    std::size_t span = static_cast<std::size_t>(last - from) + 1;
    const char *a = static_cast<const char *>(std::memchr(from, first, span));
    if (other == first)
        return a;
    std::size_t before = a ? static_cast<std::size_t>(a - from) : span;
    const char *b = static_cast<const char *>(std::memchr(from, other, before));
    return b ? b : a;
}

} // namespace

char *foldSearchText(char *text) {
    for (char *p = text; *p; ++p)
        *p = folded(*p);
    return text;
}

bool holdsFolded(const char *field, std::size_t length, const char *needle,
                 std::size_t needleLength) {
    if (needleLength == 0)
        return true;
    if (length < needleLength)
        return false;
    const char first = needle[0];
    const char other = otherSpelling(first);
    const char *last = field + (length - needleLength); // the last place a match can begin
    for (const char *at = field; at <= last; ++at) {
        at = nextCandidate(at, last, first, other);
        if (!at)
            return false;
        std::size_t i = 1;
        while (i < needleLength && folded(at[i]) == needle[i])
            ++i;
        if (i == needleLength)
            return true;
    }
    return false;
}
