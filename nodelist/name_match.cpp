#include "name_match.h"

#include <cstdio>
#include <cstring>

#include "text_scan.h"

namespace {

enum { SHORT_FIELD_LENGTH = 64 };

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

// The printable characters (folded) from the rarest in real nodelists to
// the most common; any other is rarer still.
const char kCommonness[] = "%^~}$`\\?{<>\"@+&!()][|*/#q=:;'j.zwyfkpg87d5xuhl96m1cvt43ibrs-o2n0e a,";

std::size_t commonness(char c) {
    const char *found = c ? std::strchr(kCommonness, c) : nullptr;
    return found ? static_cast<std::size_t>(found - kCommonness) + 1 : 0;
}

// The place of the rarest character of needle other than the one at
// except (none: needleLength).
std::size_t rarestCharacter(const char *needle, std::size_t needleLength, std::size_t except) {
    std::size_t rarest = needleLength;
    for (std::size_t i = 0; i < needleLength; ++i) {
        if (i != except &&
            (rarest == needleLength || commonness(needle[i]) < commonness(needle[rarest])))
            rarest = i;
    }
    return rarest;
}

// The spellings of a folded character in a nodelist: its two letter cases,
// "_" and blank, or itself alone. Returns how many (1 or 2).
int spellingsOf(char folded, unsigned char (&spellings)[2]) {
    spellings[0] = static_cast<unsigned char>(folded);
    spellings[1] = static_cast<unsigned char>(otherSpelling(folded));
    return spellings[1] == spellings[0] ? 1 : 2;
}

bool isFoldedAt(const char *text, const char *needle, std::size_t needleLength) {
    std::size_t i = 0;
    while (i < needleLength && folded(text[i]) == needle[i])
        ++i;
    return i == needleLength;
}

bool mayHoldNeedle(const char *line, std::size_t length, const void *context) {
    const SearchNeedle *needle = static_cast<const SearchNeedle *>(context);
    return holdsFolded(line, length, needle->text, needle->length);
}

// The needle's rarest character stands at `at`: whether the needle does.
bool needleAt(const char *at, const char *from, const char *to, const void *context) {
    const SearchNeedle *needle = static_cast<const SearchNeedle *>(context);
    if (static_cast<std::size_t>(at - from) < needle->rarest)
        return false;
    const char *start = at - needle->rarest;
    return static_cast<std::size_t>(to - start) >= needle->length &&
           isFoldedAt(start, needle->text, needle->length);
}

} // namespace

void makeSearchNeedle(const char *text, SearchNeedle *needle) {
    std::snprintf(needle->text, sizeof needle->text, "%s", text);
    foldSearchText(needle->text);
    needle->length = std::strlen(needle->text);
    needle->rarest = needle->paired = 0;
    if (needle->length == 0)
        return;
    needle->rarest = rarestCharacter(needle->text, needle->length, needle->length);
    needle->paired = rarestCharacter(needle->text, needle->length, needle->rarest);
    if (needle->paired == needle->length)
        needle->paired = needle->rarest;
}

EntryFilter needleFilter(const SearchNeedle &needle) {
    EntryFilter filter = {mayHoldNeedle, &needle, {}, needleAt};
    if (needle.length == 0)
        return filter; // every line holds it
    LineMarks &marks = filter.marks;
    marks.byteCount = spellingsOf(needle.text[needle.rarest], marks.bytes);
    if (needle.paired != needle.rarest) {
        marks.pairCount = spellingsOf(needle.text[needle.paired], marks.pair);
        marks.pairOffset = static_cast<int>(needle.paired) - static_cast<int>(needle.rarest);
    }
    return filter;
}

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
    const char *last = field + (length - needleLength); // the last place a match can begin
    if (length <= SHORT_FIELD_LENGTH) {
        // A field's few characters, looked at one by one: cheaper than
        // starting memchr twice.
        for (const char *at = field; at <= last; ++at) {
            if (folded(*at) == first && isFoldedAt(at + 1, needle + 1, needleLength - 1))
                return true;
        }
        return false;
    }
    const char other = otherSpelling(first);
    for (const char *at = field; at <= last; ++at) {
        at = nextCandidate(at, last, first, other);
        if (!at)
            return false;
        if (isFoldedAt(at + 1, needle + 1, needleLength - 1))
            return true;
    }
    return false;
}

bool holdsFoldedText(const char *text, const char *needle, std::size_t needleLength) {
    if (needleLength == 0)
        return true;
    const char first = needle[0];
    // (The terminator folds to itself, which no needle holds: no compare
    // reads past it.)
    for (const char *at = text; *at; ++at) {
        if (folded(*at) == first && isFoldedAt(at + 1, needle + 1, needleLength - 1))
            return true;
    }
    return false;
}
