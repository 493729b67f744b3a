/*
 * Tells whether a text is valid UTF-8 and turns text that is not into UTF-8 by reading it as code
 * page 437. The two public functions keep no state between calls: isAsciiOrUtf8 steps over one
 * sequence at a time with sequenceLength, while cp437ToUtf8 looks high bytes up in kHighHalf and
 * passes the character to encodeUtf8. The check has to come first, as converting text that is
 * UTF-8 already would encode its bytes a second time.
 */
#include "cp437_text.h"

#include <cstdint>
#include <cstring>

namespace {

// The characters of bytes 0x80 to 0xFF.
const char16_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The bytes of code in UTF-8, at most 3 (every character of the table is
// in the Basic Multilingual Plane).
std::size_t encodeUtf8(char16_t code, char (&bytes)[3]) {
    if (code < 0x80) {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    // Byte 0xB0 is 0x2591 in the table: its top 4 bits give 0xE2, the middle 6 give 0x96 and the
    // low 6 give 0x91.
    bytes[0] = static_cast<char>(0xE0 | (code >> 12));
    bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at text (length bytes left), or 0 when
// it is no valid one.
std::size_t sequenceLength(const unsigned char *text, std::size_t length) {
    unsigned char lead = text[0];
    std::size_t count;
    uint32_t lowest;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could begin only overlong forms of ASCII; they end
    // in the last branch with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (length < count)
        return 0;
    // Drops the length marker from the lead byte: the mask is 0x1F for 2 bytes, 0x0F for 3 and
    // 0x07 for 4.
    uint32_t code = lead & (0x7F >> count);
    for (std::size_t i = 1; i < count; ++i) {
        if (!isContinuation(text[i]))
            return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The lead byte alone cannot settle this: E0 80 80 decodes to 0, below 0x800, and F4 90 80 80
    // to 0x110000, past the last code point.
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : count;
}

} // namespace

bool isAsciiOrUtf8(const char *text, std::size_t length) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (length > 0) {
        std::size_t count = sequenceLength(p, length);
        if (count == 0)
            return false;
        p += count;
        length -= count;
    }
    return true;
}

std::size_t cp437ToUtf8(const char *text, std::size_t length, char *out, std::size_t size) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char bytes[3];
        std::size_t count = encodeUtf8(c < 0x80 ? c : kHighHalf[c - 0x80], bytes);
        // Checked before copying, so a character goes in whole or not at all and out never ends
        // inside a sequence.
        if (used + count > size)
            break;
        std::memcpy(out + used, bytes, count);
        used += count;
    }
    return used;
}
