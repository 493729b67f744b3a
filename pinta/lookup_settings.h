// The node lookup's option state: written while the options are parsed, read
// afterwards.
#ifndef PINTA_LOOKUP_SETTINGS_H
#define PINTA_LOOKUP_SETTINGS_H

#include <cstdint>

struct LookupSettings {
    const char *nodelistBase; // NULL: the default nodelist
    int32_t seekPercent;
    bool countryEnabled;
    const char *countryFile; // NULL: country.lst
    bool countryReadFailed;  // a read of the country list failed
    const char *searchText;  // -n: find systems by name; NULL: look up a node
    bool json;               // -j: JSON Lines instead of the report
};

extern LookupSettings lookupSettings;

// Exit status of the node lookup beyond those both programs share.
enum LookupStatus {
    STATUS_NO_COUNTRY_LIST = 2,
};

#endif
