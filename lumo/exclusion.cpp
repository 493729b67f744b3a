/*
 * Turns option letters into flags in the shared listSettings, then tests entries against them, so
 * parsing must precede filtering.
 */
#include "exclusion.h"

#include "list_settings.h"
#include "text_scan.h"

// Flags are only set, so repeated calls add up; "dx" returns 1 with excludeDown already set.
int parseExcludeSpec(const char *text) {
    for (const char *p = text; *p; ++p) {
        switch (asciiLower(*p)) {
        case 'd': listSettings.excludeDown = true; break;
        case 'h': listSettings.excludeHub = true; break;
        case 'm': listSettings.excludeMailOnly = true; break;
        case 'p': listSettings.excludePrivate = true; break;
        default: return 1;
        }
    }
    return 0;
}

bool excludesAny() {
    return listSettings.excludeDown || listSettings.excludeHub || listSettings.excludeMailOnly ||
           listSettings.excludePrivate;
}

int isExcluded(const NodelistEntry &entry) {
    if (entry.kind == NODE_PRIVATE && listSettings.excludePrivate)
        return 1;
    if (entry.kind == NODE_DOWN && listSettings.excludeDown)
        return 1;
    if (entry.kind == NODE_HUB && listSettings.excludeHub)
        return 1;
    // Reached by entries of any kind not excluded above, since the flag test is independent of
    // kind.
    return listSettings.excludeMailOnly && hasMailOnlyFlag(entry.flags);
}
