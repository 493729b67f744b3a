// kelvra-binkd's option state: written while the options and arguments are
// parsed, read afterwards.
#ifndef KELVRA_BINKD_EXPORT_SETTINGS_H
#define KELVRA_BINKD_EXPORT_SETTINGS_H

#include <cstddef>

#include "address_parser.h"

struct ExportSettings {
    const char *nodelistBase; // NULL: every network's list of the directory
    const char *outputPath;   // NULL: standard output
    FtnAddress *selections;   // the address arguments; none: every system
    std::size_t selectionCount, selectionCapacity;
    const char **waived; // -f: the domains whose list is read even when its CRC fails
    std::size_t waivedCount, waivedCapacity;
};

extern ExportSettings exportSettings;

// kelvra-binkd's exit statuses.
enum ExportStatus {
    EXPORT_DONE = 0,   // node lines written (or the file was current)
    EXPORT_NONE = 1,   // no system matched: nothing written
    EXPORT_FAILED = 2, // a read or write failure, or a list passed over: nothing replaced
    EXPORT_USAGE = 3,  // usage, no nodelist, or a domain that names no network's list
};

#endif
