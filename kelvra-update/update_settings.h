// kelvra-update's option state: written while the options are parsed, read
// afterwards.
#ifndef KELVRA_UPDATE_UPDATE_SETTINGS_H
#define KELVRA_UPDATE_UPDATE_SETTINGS_H

struct UpdateSettings {
    const char *nodelistBase; // NULL: the default nodelist
    bool dryRun;              // -n: say what would be done, change nothing
    bool json;                // -j: one JSON object per changed entry
    bool check;               // -c: check every list's CRC instead of updating
};

extern UpdateSettings updateSettings;

// kelvra-update's exit statuses.
enum UpdateStatus {
    UPDATE_DONE = 0,    // updated, current, or every CRC holds
    UPDATE_NOTHING = 1, // nothing to apply, or a CRC that fails
    UPDATE_FAILED = 2,  // a damaged diff, a CRC that does not hold, a conflict, the system
    UPDATE_USAGE = 3,
};

#endif
