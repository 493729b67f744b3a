#include "exclusion.h"

#include "list_settings.h"
#include "text_scan.h"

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

int isExcluded(const NodeLine &record) {
    if (record.kind == NODE_PRIVATE && listSettings.excludePrivate)
        return 1;
    if (record.kind == NODE_DOWN && listSettings.excludeDown)
        return 1;
    if (record.kind == NODE_HUB && listSettings.excludeHub)
        return 1;
    return hasMailOnlyFlag(record) && listSettings.excludeMailOnly;
}
