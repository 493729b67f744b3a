#include "kelvra.h"

#include <cstring>

#include "text_scan.h"

char *STRTOUPPER(char *text) {
    for (char *p = text; *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
    return text;
}

int32_t STRISNUMERIC(const char *text) {
    for (const char *p = text; *p; ++p) {
        if (!isAsciiDigit(*p))
            return 0;
    }
    return 1;
}

// The search walks back from the last character; a directory separator or the
// first character ends it without a cut, so ".profile" and "dir.d/list" stay.
char *REMOVEEXT(char *path) {
    std::size_t length = std::strlen(path);
    for (std::size_t i = length; i-- > 0;) {
        if (path[i] == '\\' || path[i] == '/' || i == 0)
            break;
        if (path[i] == '.') {
            path[i] = '\0';
            break;
        }
    }
    return path;
}

int32_t VALIDADDRESS(const char *zone, const char *net, const char *node) {
    return STRISNUMERIC(zone) && STRISNUMERIC(net) && STRISNUMERIC(node);
}

// A byte at a time: a nodelist field is a few characters, shorter than what
// a call of strchr for each underscore costs to start.
char *CLEAN(char *text) {
    for (char *p = text; *p; ++p) {
        if (*p == '_')
            *p = ' ';
    }
    return text;
}
