// The single-line box characters of the banner box and the net table: code
// page 437 bytes for files, pipes and other terminals, the same glyphs in
// UTF-8 for a terminal whose locale uses UTF-8.
#ifndef PLATFORM_BOX_CHARS_H
#define PLATFORM_BOX_CHARS_H

struct BoxGlyphs {
    const char *topLeft, *topRight, *bottomLeft, *bottomRight;
    const char *horizontal, *vertical;
    const char *leftTee, *rightTee, *teeDown, *teeUp, *cross;
};

// The glyphs to write to descriptor (-1 for a stream that is no terminal).
const BoxGlyphs &boxGlyphsFor(int descriptor);

// True when the locale that LC_ALL, LC_CTYPE or LANG names uses UTF-8.
bool localeUsesUtf8();

#endif
