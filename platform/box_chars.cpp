/*
 * Picks one of two constant glyph sets by finding the locale's name in the environment and reading
 * the codeset out of that name. Nothing is cached and setlocale is not consulted, so a changed
 * variable shows at the next call. The returned reference stays good for the whole run.
 */
#include "box_chars.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

const BoxGlyphs kCodePage437 = {
    "\xDA", "\xBF", "\xC0", "\xD9", "\xC4", "\xB3", "\xC3", "\xB4", "\xC2", "\xC1", "\xC5",
};

const BoxGlyphs kUtf8 = {
    "\u250C", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502",
    "\u251C", "\u2524", "\u252C", "\u2534", "\u253C",
};

const char *localeName() {
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return nullptr;
}

// The codeset is what follows the "." of language_TERRITORY.codeset, up to
// an "@modifier".
bool namesUtf8Codeset(const char *name) {
    const char *dot = std::strchr(name, '.');
    if (!dot)
        return false;
    const char *codeset = dot + 1;
    // "de_DE.UTF-8@euro" gives length 5; testing the length as well keeps "utf-80" from passing on
    // its first five characters.
    std::size_t length = std::strcspn(codeset, "@");
    return (length == 5 && strncasecmp(codeset, "utf-8", 5) == 0) ||
           (length == 4 && strncasecmp(codeset, "utf8", 4) == 0);
}

} // namespace

bool localeUsesUtf8() {
    const char *name = localeName();
    return name && namesUtf8Codeset(name);
}

const BoxGlyphs &boxGlyphsForLocale() {
    return localeUsesUtf8() ? kUtf8 : kCodePage437;
}
