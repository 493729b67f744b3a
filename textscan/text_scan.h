// ASCII character classes, decimal numbers and token splitting: plain ASCII
// whatever the locale, inline in every user, exported by none.
#ifndef TEXTSCAN_TEXT_SCAN_H
#define TEXTSCAN_TEXT_SCAN_H

#include <cstdint>
#include <cstring>
#include <initializer_list>

// The DOS end-of-file mark that ends a nodelist's text (a final 0x1A, or
// one followed by line ends alone).
inline constexpr char kEndOfFileMark = 0x1A;

// What may follow the end-of-file mark and still end the text with it: line
// ends, and the further marks that padded a file to a block's end.
inline bool isMarkPadding(char c) {
    return c == '\r' || c == '\n' || c == kEndOfFileMark;
}

inline bool isAsciiDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

inline bool isAsciiLetter(char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when text and word are equal, ignoring the case of A to Z.
inline bool equalsIgnoringCase(const char *text, const char *word) {
    for (; *text && asciiLower(*text) == asciiLower(*word); ++text, ++word) {
    }
    return asciiLower(*text) == asciiLower(*word);
}

// True when the first length characters of text are those of prefix,
// ignoring the case of A to Z. text must hold at least length characters
// or end before them (its terminator then differs).
inline bool beginsWithIgnoringCase(const char *text, const char *prefix, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (asciiLower(text[i]) != asciiLower(prefix[i]))
            return false;
    }
    return true;
}

// The same for a whole terminated prefix.
inline bool beginsWithIgnoringCase(const char *text, const char *prefix) {
    return beginsWithIgnoringCase(text, prefix, std::strlen(prefix));
}

// The part of path after its last "/" (the whole path when it has none): a
// file's name. "/" alone separates directories: a backslash is a character
// of a name like any other.
inline const char *lastPathComponent(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool isScanSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a decimal number at *at: optional sign, then digits up to the first
// other character. Stores it, clamped to the 32-bit range, and returns true
// when there was a digit; leaves *at after the digits; *clamped (when not
// NULL) tells whether the number lay past the range. Returns false, *at and
// *value untouched, when no digit follows the sign.
inline bool scanDecimal(const char **at, int32_t *value, bool *clamped = nullptr) {
    const char *p = *at;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!isAsciiDigit(*p))
        return false;
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    int64_t magnitude = 0;
    bool past = false; // a digit after the limit was reached
    for (; isAsciiDigit(*p); ++p) {
        if (magnitude < limit)
            magnitude = magnitude * 10 + (*p - '0');
        else
            past = true;
    }
    if (clamped)
        *clamped = past || magnitude > limit;
    if (magnitude > limit)
        magnitude = limit;
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    *at = p;
    return true;
}

// Returns the leading decimal number of text: white space skipped, an
// optional sign, digits up to the first other character; 0 without digits.
// Clamped to the 32-bit range; *clamped (when not NULL) tells whether the
// number lay past it, false without digits.
inline int32_t leadingDecimal(const char *text, bool *clamped = nullptr) {
    while (isScanSpace(*text))
        ++text;
    int32_t value = 0;
    if (clamped)
        *clamped = false;
    scanDecimal(&text, &value, clamped);
    return value;
}

// Takes the next token from *cursor: skips any characters of delimiters, then
// ends the token at the next delimiter (overwritten by a terminator and
// consumed) or at the end of the text. A run of delimiters thus counts as
// one. Returns NULL, and leaves *cursor at the end, when nothing is left.
inline char *nextToken(char **cursor, const char *delimiters) {
    char *start = *cursor + std::strspn(*cursor, delimiters);
    if (!*start) {
        *cursor = start;
        return nullptr;
    }
    char *end = start + std::strcspn(start, delimiters);
    if (*end)
        *end++ = '\0';
    *cursor = end;
    return start;
}

// Writes first, second and third one after another into out (size bytes,
// at least 1), always terminated. Returns false, with what fits in out,
// when they do not fit.
inline bool joinTexts(char *out, std::size_t size, const char *first, const char *second,
                      const char *third = "") {
    std::size_t used = 0;
    for (const char *text : {first, second, third}) {
        std::size_t length = std::strlen(text);
        std::size_t room = size - 1 - used;
        std::size_t copied = length < room ? length : room;
        std::memcpy(out + used, text, copied);
        used += copied;
        if (copied < length) {
            out[used] = '\0';
            return false;
        }
    }
    out[used] = '\0';
    return true;
}

// Copies at most Size-1 characters of text into field, always terminated, the
// rest of field zero.
template <std::size_t Size> void setField(char (&field)[Size], const char *text) {
    std::size_t length = text ? strnlen(text, Size - 1) : 0;
    std::memset(field, 0, Size);
    std::memcpy(field, text ? text : "", length);
}

#endif
