// kelvra-history's option state, written while the options are parsed and
// read afterwards, and its exit statuses.
#ifndef KELVRA_HISTORY_HISTORY_SETTINGS_H
#define KELVRA_HISTORY_HISTORY_SETTINGS_H

#include <cstdint>

struct HistorySettings {
    const char *storePath; // -d: the store
    bool quiet;            // add -q: no status display, no line when nothing is taken
    bool force;            // add -f: a list whose CRC fails is taken all the same
    bool json;             // -j: one JSON object for each line of the answer
    int32_t fromDate;      // changes -f: the older list on or before it (YYYYMMDD), or 0
    int32_t toDate;        // changes -t: the newer list on or before it, or 0
};

extern HistorySettings historySettings;

// The store's file when -d names none: in the current directory, beside
// the lists.
inline constexpr char kDefaultStore[] = "kelvra-history.sqlite";

enum HistoryStatus {
    HISTORY_DONE = 0,
    HISTORY_NONE_FOUND = 1, // nothing held what was asked, or no list was found to take
    HISTORY_FAILED = 2,     // a list that could not be read or was refused, the store's failure
    HISTORY_USAGE = 3,
};

#endif
