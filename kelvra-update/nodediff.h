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

#include "nodelist_crc.h"
#include "text_input.h"

enum {
    DIFF_TEXT_SIZE = 256, // a failure's words, a header line kept
};

// Where the made list's bytes go; write returns false, errno set, when it
// cannot take them.
struct DiffOutput {
    bool (*write)(void *context, const char *bytes, std::size_t length);
    void *context;
};

// One entry of the old list that the diff drops, or of the new one that it
// adds, with its full address as the walk over each list gives it. An entry
// copied into another section (a renumbered net's nodes) is dropped under
// its old address and added under its new one.
struct EntryChange {
    bool added;
    int32_t zone, net, node;
    uint64_t fields;  // the hash of its kind and fields: entries that show alike hash alike
    const char *line; // its first characters, terminated, without its line end
};

// Sees every entry change as the diff is applied, in the order of the
// walk: the dropped entries in the old list's order, the added ones in the
// new list's. A drop and the add that follows it are seen one after the
// other, so that an entry replaced in place is seen with its replacement.
struct ChangeObserver {
    void (*seen)(void *context, const EntryChange &change);
    void *context;
};

struct DiffResult {
    bool damaged;     // the diff cannot be applied: failure says why
    bool writeFailed; // the output refused bytes: errno was saved in error
    int error;
    char failure[DIFF_TEXT_SIZE];
    char header[DIFF_TEXT_SIZE]; // the made list's first line (its first 255 characters)
    bool crcStated;
    uint16_t statedCrc, computedCrc;
    int64_t lines; // of the made list
    int64_t bytes; // written to the output
};

// Applies diff to list, both open at their start, writing the made list to
// output and each entry change to observer (when not NULL). Returns true
// when the whole diff was applied and written; false, with result saying
// why, when the diff is damaged (a count of 0, an unknown command, a command
// running past either file's end, old lines left unread, a first line other
// than the list's) or the output failed. The same inputs give the same
// changes in the same order every time.
bool applyNodediff(TextInput *list, TextInput *diff, const DiffOutput &output, DiffResult *result,
                   const ChangeObserver *observer);

// Reads a command line (length characters, terminated, without its line
// end): its letter, A, C or D, and its count. False when it is none.
bool parseDiffCommand(const char *text, std::size_t length, char *letter, int64_t *count);

#endif
