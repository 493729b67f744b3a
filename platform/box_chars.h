// The single-line box characters of the banner box and the net table: UTF-8
// glyphs when the locale's character set is UTF-8, the code page 437 bytes
// otherwise (the C and POSIX locales and an unset locale included), on
// every stream alike.
#ifndef PLATFORM_BOX_CHARS_H
#define PLATFORM_BOX_CHARS_H

struct BoxGlyphs {
    const char *topLeft, *topRight, *bottomLeft, *bottomRight;
    const char *horizontal, *vertical;
    const char *leftTee, *rightTee, *teeDown, *teeUp, *cross;
};

// True when the locale that LC_ALL, LC_CTYPE or LANG names (the first set
// and not empty) has UTF-8 as its codeset: "C.UTF-8", "en_US.utf8", letter
// case and the hyphen aside.
bool localeUsesUtf8();

// The glyphs for the locale, looked up anew on every call: a run chooses
// them once and hands them down.
const BoxGlyphs &boxGlyphsForLocale();

#endif
