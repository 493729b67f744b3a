// The net lister's option state: written while the options are parsed, read
// afterwards.
#ifndef LUMO_LIST_SETTINGS_H
#define LUMO_LIST_SETTINGS_H

#include <cstdint>

struct ListSettings {
    bool formatted;
    bool json;                // -j: JSON Lines, one object per listed entry
    const char *nodelistBase; // NULL: the default nodelist
    const char *outputPath;   // NULL: standard output
    int32_t seekPercent;
    int32_t translate; // accepted -t options
    const char *fromChars;
    const char *toChars;
    unsigned char translation[256]; // each byte's replacement, from fromChars and toChars
    bool excludeDown, excludeHub, excludeMailOnly, excludePrivate;
};

extern ListSettings listSettings;

// Exit status of the net lister beyond those both programs share.
enum ListStatus {
    STATUS_BAD_TRANSLATION = 2,
};

#endif
