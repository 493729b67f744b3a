// One list taken into the store, in one transaction: its entry lines read
// once, each one that its neighbours in the store hold as it stands
// continuing their row, every other one a row of its own, the rows of the
// lines it lacks ended before it, and the order of its lines kept in
// their places. A list may come in any order: one between two lists of the
// store ends and begins their rows around itself, so that every answer is
// the same as if the lists had come oldest first.
#ifndef KELVRA_HISTORY_LIST_TAKING_H
#define KELVRA_HISTORY_LIST_TAKING_H

#include <cstdint>

#include "history_store.h"
#include "kelvra_private.h"

enum TakeOutcome {
    TAKE_TAKEN,        // its line written
    TAKE_HELD,         // the store holds it already: nothing said
    TAKE_REFUSED,      // passed over with its line (its CRC, another list of its date)
    TAKE_FAILED,       // it could not be read: said
    TAKE_STORE_FAILED, // the store could not take it (or memory ran out): said
};

// Takes found (of scan's directory, named path in the lines) into the
// store.
TakeOutcome takeList(HistoryStore *store, const ListScan &scan, const FoundList &found,
                     const char *path);

// The display name of a list: its file's name, or its member's for a
// packed one, upper-cased.
void listDisplayName(const FoundList &found, char (&name)[LIST_NAME_SIZE]);

#endif
