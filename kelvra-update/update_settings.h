// kelvra-update's options, as the run's record holds them: written while
// the options are parsed, read afterwards.
#ifndef KELVRA_UPDATE_UPDATE_SETTINGS_H
#define KELVRA_UPDATE_UPDATE_SETTINGS_H

#include <cstddef>
#include <cstdint>

#include "kelvra.h"

// A directory where the week's files arrive (-d).
struct IntakeDirectory {
    const char *given;          // as the option gives it
    char path[KELVRA_PATH_MAX]; // the same ending in "/", as a scan takes a directory
};

struct UpdateSettings {
    const char *nodelistBase; // NULL: every network of the current directory
    bool dryRun;              // -n: say what would be done, change nothing
    bool json;                // -j: one JSON object per changed entry
    bool words;               // -v: one line of words per changed entry
    bool check;               // -c: check every list's CRC instead of updating
    int32_t keepLists;        // -k: the newest lists of each network kept; 0: none removed
    IntakeDirectory *intake;  // -d: where the week's files arrive
    std::size_t intakeCount, intakeCapacity;
};

// kelvra-update's exit statuses.
enum UpdateStatus {
    UPDATE_DONE = 0,      // every network's newest list is current, or every CRC holds
    UPDATE_CRC_FAILS = 1, // -c: a CRC that fails
    UPDATE_FAILED = 2,    // a damaged diff, a CRC that does not hold, a conflict, the system
    UPDATE_USAGE = 3,     // also: no list of any network
    UPDATE_NO_NODELIST = 3,
};

#endif
