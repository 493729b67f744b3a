// A weekly nodediff applied to the list it was made from: its line 1 is the
// old list's line 1, then come commands, each on a line of its own: A<n>
// adds the diff's next n lines, C<n> copies n lines of the old list, D<n>
// drops n of them (n a decimal number above 0, of any length). The old list
// is read from its own line 1; a 0x1A ends either file and is no line. The
// list made is written in the distributed form: CR LF ending every line and
// a final 0x1A; its first line is its new header, whose CRC it must match.
#ifndef KELVRA_UPDATE_NODEDIFF_H
#define KELVRA_UPDATE_NODEDIFF_H

#include <cstddef>
#include <cstdint>

#include "text_input.h"

enum {
    DIFF_TEXT_SIZE = 256, // a failure's words, a header line kept
    DIFF_LINE_KEPT = 256, // the part of a changed entry's line kept for a report
};

// Where the made list's bytes go; write returns false, errno set, when it
// cannot take them.
struct DiffOutput {
    bool (*write)(void *context, const char *bytes, std::size_t length);
    void *context;
};

// One entry of the old list dropped, or of the new one added, with its full
// address as the walk over each list gives it.
struct EntryChange {
    int32_t zone, net, node;
    bool added;
    std::size_t order;         // its place among the diff's changes
    char line[DIFF_LINE_KEPT]; // the entry's line when kept, else ""
};

// The entries a diff drops and adds; keepLines keeps their lines too.
struct DiffChanges {
    bool keepLines;
    EntryChange *items;
    std::size_t count, capacity;
};

struct DiffResult {
    bool damaged;     // the diff cannot be applied: failure says why
    bool writeFailed; // the output refused bytes: errno was saved in error
    int error;
    char failure[DIFF_TEXT_SIZE];
    char header[DIFF_TEXT_SIZE]; // the made list's first line, without its line end
    bool crcStated;
    uint16_t statedCrc, computedCrc;
    int64_t lines; // of the made list
};

// Applies diff to list, both open at their start, writing the made list to
// output and the entries changed to changes (when not NULL). Returns true
// when the whole diff was applied and written; false, with result saying
// why, when the diff is damaged (a count of 0, an unknown command, a command
// running past either file's end, old lines left unread, a first line other
// than the list's) or the output failed.
bool applyNodediff(TextInput *list, TextInput *diff, const DiffOutput &output, DiffResult *result,
                   DiffChanges *changes);

// Gives back what changes holds.
void freeDiffChanges(DiffChanges *changes);

// The counts of a diff's changes: entries only added, only removed, and
// changed (dropped and added under the same address).
struct ChangeCounts {
    int64_t added, removed, changed;
};

// Sorts changes by address, each address's dropped entries before its added
// ones, and counts them.
ChangeCounts countChanges(DiffChanges *changes);

#endif
