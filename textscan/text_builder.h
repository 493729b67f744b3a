// A line of output built in a buffer of the caller's, as printf would write
// it but without its cost for every one of many lines: texts, texts padded
// to a width ("%-30s") and decimal numbers ("%d"). Every append is bounded:
// what does not fit is left out, and the text stays terminated.
#ifndef TEXTSCAN_TEXT_BUILDER_H
#define TEXTSCAN_TEXT_BUILDER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

struct TextBuilder {
    char *text;
    std::size_t size; // at least 1
    std::size_t used;
};

template <std::size_t Size> TextBuilder textBuilderOf(char (&text)[Size]) {
    text[0] = '\0';
    return {text, Size, 0};
}

inline void appendBytes(TextBuilder *builder, const char *bytes, std::size_t length) {
    std::size_t room = builder->size - 1 - builder->used;
    if (length > room)
        length = room;
    std::memcpy(builder->text + builder->used, bytes, length);
    builder->used += length;
    builder->text[builder->used] = '\0';
}

inline void appendText(TextBuilder *builder, const char *text) {
    appendBytes(builder, text, std::strlen(text));
}

// text, then blanks up to width characters, as "%-*s" writes it.
inline void appendPadded(TextBuilder *builder, const char *text, std::size_t width) {
    std::size_t length = std::strlen(text);
    appendBytes(builder, text, length);
    for (; length < width && builder->used < builder->size - 1; ++length)
        builder->text[builder->used++] = ' ';
    builder->text[builder->used] = '\0';
}

inline void appendDecimal(TextBuilder *builder, int32_t number) {
    // Two digits at a time.
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[12];
    std::size_t at = sizeof digits;
    uint32_t magnitude =
        number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    while (magnitude >= 100) {
        std::size_t pair = std::size_t{magnitude % 100} * 2;
        magnitude /= 100;
        digits[--at] = kPairs[pair + 1];
        digits[--at] = kPairs[pair];
    }
    if (magnitude >= 10) {
        std::size_t pair = std::size_t{magnitude} * 2;
        digits[--at] = kPairs[pair + 1];
        digits[--at] = kPairs[pair];
    } else {
        digits[--at] = static_cast<char>('0' + magnitude);
    }
    if (number < 0)
        digits[--at] = '-';
    appendBytes(builder, digits + at, sizeof digits - at);
}

#endif
