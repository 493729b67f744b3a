// The node lookup's option state: written while the options are parsed, read
// afterwards.
#ifndef PINTA_LOOKUP_SETTINGS_H
#define PINTA_LOOKUP_SETTINGS_H

#include <cstddef>
#include <cstdint>

struct LookupSettings {
    const char *nodelistBase; // NULL: the default nodelist
    int32_t seekPercent;
    bool countryEnabled;
    const char *countryFile; // NULL: country.lst
    bool countryReadFailed;  // a read of the country list failed
    const char *searchText;  // -n: find systems by name; NULL: look up a node
    bool json;               // -j: JSON Lines instead of the report
    const char **pointlists; // -p: the pointlists read beside the nodelist, as named
    std::size_t pointlistCount, pointlistCapacity;
};

extern LookupSettings lookupSettings;

// Exit status of the node lookup beyond those both programs share.
enum LookupStatus {
    STATUS_NO_COUNTRY_LIST = 2,
};

#endif
