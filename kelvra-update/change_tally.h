// What a step's entry changes come to: how many entries were added, removed
// and changed, and, for each change, what it shows as (its fate), for the
// words and JSON written after the step's line. The changes are paired as
// the walk finds them (change_pairing); when more than a bounded number
// wait at once, the pairing is left and made again in a second walk over
// the same inputs, among the changes whose address the other side has at
// all (kept a bit per address in a fixed table): memory stays flat however
// many entries change. The fates, kept only when the changes are to be
// written, take two bits a change.
#ifndef KELVRA_UPDATE_CHANGE_TALLY_H
#define KELVRA_UPDATE_CHANGE_TALLY_H

#include <cstddef>
#include <cstdint>

#include "change_pairing.h"
#include "nodediff.h"

// What one change shows as.
enum ChangeFate : uint8_t {
    FATE_ALONE = 0, // added or removed: no change of the other side pairs with it
    FATE_CHANGED,   // paired with one that shows otherwise: one entry changed
    FATE_SAME,      // paired with one that shows alike: no change at all
};

// The counts of a step's changes.
struct ChangeCounts {
    int64_t added, removed, changed;
};

// The fates of one side's changes, by their place: two bits each.
struct FateLog {
    uint8_t *bits;
    std::size_t count, capacity; // bytes
};

enum { TALLY_SIDES = 2 }; // 0: the dropped entries, 1: the added ones

struct ChangeTally {
    bool keepFates;  // the fates are kept, for the changes to be written
    bool failed;     // memory ran out: the counts are not known
    bool secondWalk; // the pairing was left: a second walk makes it
    bool walking;    // in the second walk
    int64_t seen[TALLY_SIDES];
    int64_t paired, pairedAlike;
    FateLog fates[TALLY_SIDES];
    ChangePairing pairing;
    uint8_t *addresses[TALLY_SIDES]; // a bit per address hash, by side, once made
    uint64_t *early;                 // the address keys seen before the tables were made
    std::size_t earlyCount, earlyCapacity;
};

// Starts a tally of a step, keeping the fates of its changes when they are
// to be written (keepFates); its observer is tallyObserver(tally).
void startTally(ChangeTally *tally, bool keepFates);

// The observer that tallies what a walk over the step's inputs finds: the
// first walk, and the second one when the tally needs it.
ChangeObserver tallyObserver(ChangeTally *tally);

// True after the first walk when a second one must make the pairing; the
// next walk over the same inputs is then the second.
bool tallyNeedsSecondWalk(ChangeTally *tally);

// The counts, once every walk is done (failed is then false).
ChangeCounts tallyCounts(const ChangeTally &tally);

// The fate of the order-th change of side (0 dropped, 1 added), when the
// fates are kept.
ChangeFate changeFate(const ChangeTally &tally, int side, int64_t order);

void freeTally(ChangeTally *tally);

#endif
