// A step's changes written out, after its line: first the entries added and
// changed, in the new list's order, then the entries removed, in the old
// list's order, each in a walk of its own over the step's inputs, from the
// fates the tally gave. An entry changed is written where its new line
// stands, with the line it replaces; only the changes waiting for their
// partner are held.
#ifndef KELVRA_UPDATE_CHANGE_REPORT_H
#define KELVRA_UPDATE_CHANGE_REPORT_H

#include <cstddef>
#include <cstdint>

#include "change_pairing.h"
#include "change_tally.h"
#include "nodediff.h"
#include "nodelist_entry.h"

// Where the changes go: kind is "added", "changed" or "removed", line the
// entry's line (its first characters), was the line it replaces (changed
// only, else NULL).
struct ChangeWriter {
    void (*write)(void *context, const char *kind, int32_t zone, int32_t net, int32_t node,
                  const char *line, const char *was);
    void *context;
};

// A change written where its place comes, once its partner is known. Its
// lines are its own, as long as they are (at most an entry's 255
// characters).
struct ReportedChange {
    int32_t zone, net, node;
    uint8_t state;
    char *line;
    char *was;
};

// What is kept beside a change waiting in the pairing.
struct WaitingReport {
    std::size_t item; // an added change: its place among those queued
    char *line;       // a dropped change: its line (its own), else NULL
};

struct ChangeReport {
    const ChangeTally *tally;
    ChangeWriter writer;
    bool added;  // this walk writes the added and changed entries; else the removed ones
    bool failed; // memory ran out
    int64_t seen[TALLY_SIDES];
    ChangePairing pairing;
    WaitingReport *waiting;
    std::size_t waitingCapacity;
    ReportedChange *queue;
    std::size_t head, count, capacity;
    std::size_t base; // the place among those queued of queue[0]
};

// Starts a walk that writes the added and changed entries (added) or the
// removed ones; its observer is reportObserver(report).
void startReport(ChangeReport *report, const ChangeTally *tally, bool added,
                 const ChangeWriter &writer);

ChangeObserver reportObserver(ChangeReport *report);

// Gives back what the walk held. False when memory ran out during it.
bool finishReport(ChangeReport *report);

#endif
