// The walk over every entry of a nodelist, each with its full address from
// the Zone, Region and Host lines passed (the same rule serves the update's
// walk over a list and its nodediff).
#ifndef NODELIST_NODELIST_WALK_H
#define NODELIST_NODELIST_WALK_H

#include <cstddef>
#include <cstdint>

#include "line_marks.h"
#include "nodelist_entry.h"
#include "nodelist_session.h"

// An entry with its full address. known is false for the entries read
// after a seek before the first Zone line: their zone is not known.
struct AddressedEntry {
    bool known;
    int32_t zone, net, node;
    NodelistEntry entry;
};

// The zones of the Zone lines a walk passed, as FidoNet numbers zones:
// 0 to 65535.
enum { ZONE_NUMBERS = 65536 };
struct ZoneSet {
    unsigned char bits[ZONE_NUMBERS / 8];
};

// True when zone is in the set.
inline bool holdsZone(const ZoneSet &zones, int32_t zone) {
    return zone >= 0 && zone < ZONE_NUMBERS && (zones.bits[zone / 8] & (1u << (zone % 8))) != 0;
}

// The Zone, Region and Host lines passed so far.
struct NodelistWalk {
    bool known; // a Zone line (or the start of the file) was passed
    int32_t zone, net;
    bool counting;             // read counts every entry (the status display shows it)
    int64_t read;              // entries read, those passed over included, while counting
    ZoneSet *zones = nullptr;  // when not NULL, every Zone line's zone is added to it
    bool throughPhone = false; // the entries' baud and flags are not wanted: left empty
    int64_t verified = -1;     // the offset of a line the filter's marks showed it takes
};

// Follows a Zone, Region or Host line of number (kind NODE_ZONE,
// NODE_REGION or NODE_HOST; any other kind changes nothing): a Zone line is
// z:z/0 and makes the zone known (and adds it to the walk's zones), a
// Region line z:r/0, a Host line z:n/0, and the entries after it are of
// that net.
void followSection(NodelistWalk *walk, NodeKind kind, int32_t number);

// The marks of the lines that may open a section: a line that begins with
// the Z of Zone (zonesOnly), or with the Z, R or H of Zone, Region and Host,
// each followed by their o or e (a Hub line is none).
LineMarks sectionLineMarks(bool zonesOnly);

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

#endif
