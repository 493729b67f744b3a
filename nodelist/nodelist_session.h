// One run over the nodelist, as both programs make it: the nodelist found,
// opened and positioned; the status lead-in; the zone and net hunts; then
// the net's lines one at a time, or every entry of the file with its full
// address.
#ifndef NODELIST_NODELIST_SESSION_H
#define NODELIST_NODELIST_SESSION_H

#include <cstddef>
#include <cstdint>

#include "kelvra.h"
#include "kelvra_private.h"
#include "line_marks.h"
#include "network_domain.h"
#include "nodelist_entry.h"
#include "text_input.h"

struct NodelistSession {
    TextInput input;
    PackedMember packed; // the source's state when the nodelist is packed
    char path[KELVRA_PATH_MAX];
    char stem[LIST_NAME_SIZE];         // the list's stem, as its name writes it
    char domain[DOMAIN_SIZE];          // the network's domain: "fidonet", or the stem
    char displayName[KELVRA_PATH_MAX]; // the file's name, upper-cased
    std::size_t length;                // of the line in BUF
    bool seeked;                       // the run started part of the way in
    bool skippingLine;                 // the pieces of a line passed over follow
    bool zoneFound;                    // the last findNet found its zone
};

enum ListOpening {
    LIST_OPENED,
    LIST_NONE_MATCHES,    // no name in the directory begins with the base
    LIST_ALL_PASSED_OVER, // lists there were, but every one was passed over
};

// As openNodelist, but a directory without a list that can be read is
// returned rather than ended for (its lines passed over are written).
ListOpening tryOpenNodelist(NodelistSession *session, const char *base);

// Ends the program for a list not opened: "No matching nodelist found" and
// STATUS_NO_NODELIST, or STATUS_CANNOT_OPEN after the lines passed over.
[[noreturn]] void endForMissingList(ListOpening opening);

// Finds the newest nodelist for base (NULL: the default) and opens it,
// after a line for each list of the directory passed over ("<path>: <why>
// (passed over)"). Ends the program, after its message, with
// STATUS_CANNOT_OPEN when the base is too long, its directory cannot be
// read, every list was passed over or the nodelist cannot be opened (or is
// no regular file), and with STATUS_NO_NODELIST when none matches.
void openNodelist(NodelistSession *session, const char *base);

// Writes the line of each list of stem that scan passed over, in name order.
void reportPassedOver(const ListScan &scan, const char *stem);

// Opens list of scan (NULL: the scan's base alone, as no list was found
// under another name) as the session's nodelist; ends the program as
// openNodelist does when it cannot be opened.
void openFoundList(NodelistSession *session, const ListScan &scan, const FoundList *list);

// Ends the program with STATUS_OUTPUT_FAILED, after "<name>: input file is
// output file", when descriptor is the nodelist itself.
void refuseNodelistAsOutput(const NodelistSession *session, int descriptor, const char *name);

// Moves forward by percent of the nodelist's size and drops the rest of the
// line the offset falls into (a whole line when it falls on a line's start).
void seekNodelist(NodelistSession *session, int32_t percent);

// Starts the status display and, for a percent other than 0, seeks.
void startRun(NodelistSession *session, int32_t percent);

// Writes " >>> NAME <<<" and hunts zone and then net as the status display
// shows it. A net is opened by its Host or Region line within the zone, or,
// for the zone's own number, by the zone's Zone line. Returns true with the
// net's first line in BUF.
bool findNet(NodelistSession *session, int32_t zone, int32_t net);

// Reads the net's next piece into BUF, passing over comment lines and
// their pieces; *continues tells a later piece of a long line from a line's
// first. Returns false where the net ends: at a line that begins with Zone,
// Region or Host (not handed out), or at the end of the nodelist.
bool nextNetPiece(NodelistSession *session, bool *continues);

// The same, line by line: the later pieces of a long line are passed over.
bool nextNetLine(NodelistSession *session);

// Where the net's next line begins, and a way back there for a second pass.
int64_t netPosition(const NodelistSession *session);
bool returnToNetPosition(NodelistSession *session, int64_t position);

// An entry with its full address. known is false for the entries read
// after a seek before the first Zone line: their zone is not known.
struct AddressedEntry {
    bool known;
    int32_t zone, net, node;
    NodelistEntry entry;
};

// The Zone, Region and Host lines passed so far.
struct NodelistWalk {
    bool known; // a Zone line (or the start of the file) was passed
    int32_t zone, net;
    bool counting; // read counts every entry (the status display shows it)
    int64_t read;  // entries read, those passed over included, while counting
};

// A walk from where the session's nodelist stands: at its start every
// address is known; after a seek, none is until the next Zone line.
NodelistWalk startWalk(const NodelistSession *session);

// Which entries a walk wants, told from their lines as they stand in the
// buffer, so that the rest are passed over without a copy.
struct EntryFilter {
    // True when the line (length bytes, not terminated) may be wanted.
    bool (*takes)(const char *line, std::size_t length, const void *context);
    const void *context;
    // Characters that every line it takes holds (a byte in one or two
    // spellings, with a pair at an offset from it; no bytes: the filter
    // looks at every line; the starts are the walk's own), and whether the
    // line with such a byte at `at` may be taken, [from, to) readable.
    LineMarks marks;
    bool (*mayHold)(const char *at, const char *from, const char *to, const void *context);
};

// Reads the next entry of the nodelist into BUF and splits it into entry:
// every line but comments, blank lines and the later pieces of a line longer
// than a read. Its address comes from the walk: a Zone line is z:z/0 and its
// independents z:z/n, a Region line z:r/0 and its independents z:r/n, a
// Host line z:n/0 and its nodes z:n/f. Entries whose zone is not known are
// passed over, and so are lines that filter (when not NULL) refuses,
// without a copy: the lines between those that matter are passed over a
// buffer at a time (the walk still follows every Zone, Region and Host
// line). Returns false at the end.
bool nextEntry(NodelistSession *session, NodelistWalk *walk, AddressedEntry *entry,
               const EntryFilter *filter = nullptr);

// True when a read of the nodelist failed (it was reported when it did).
bool nodelistReadFailed(const NodelistSession *session);

// Returns 0, or -1 when closing fails.
int closeNodelist(NodelistSession *session);

// Reports a failed read of input in the perror form, once, when it happens.
void reportReadError(const TextInput *input, int error);

#endif
