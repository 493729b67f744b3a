#include "box_chars.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

namespace {

const BoxGlyphs kCodePage437 = {
    "\xDA", "\xBF", "\xC0", "\xD9", "\xC4", "\xB3", "\xC3", "\xB4", "\xC2", "\xC1", "\xC5",
};

const BoxGlyphs kUtf8 = {
    "\u250C", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502",
    "\u251C", "\u2524", "\u252C", "\u2534", "\u253C",
};

// The locale name as the C library resolves it: the first of LC_ALL, LC_CTYPE
// and LANG that is set and not empty.
const char *localeName() {
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return nullptr;
}

bool namesUtf8(const char *name) {
    for (const char *p = name; *p; ++p) {
        if (strncasecmp(p, "utf-8", 5) == 0 || strncasecmp(p, "utf8", 4) == 0)
            return true;
    }
    return false;
}

// The program itself keeps the C locale; the user's is looked at only here.
// A locale that is named but not installed is judged by its name.
bool resolveUtf8() {
    const char *name = localeName();
    if (!name)
        return false;
    char saved[256];
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    std::snprintf(saved, sizeof saved, "%s", current ? current : "C");
    bool utf8;
    if (std::setlocale(LC_CTYPE, ""))
        utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    else
        utf8 = namesUtf8(name);
    std::setlocale(LC_CTYPE, saved);
    return utf8;
}

} // namespace

bool localeUsesUtf8() {
    static int known = -1;
    if (known < 0)
        known = resolveUtf8() ? 1 : 0;
    return known != 0;
}

const BoxGlyphs &boxGlyphsFor(int descriptor) {
    if (descriptor >= 0 && isatty(descriptor) && localeUsesUtf8())
        return kUtf8;
    return kCodePage437;
}
