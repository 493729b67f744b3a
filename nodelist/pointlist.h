// Pointlists: the points of bosses, which the nodelist does not hold. Two
// shapes are in use, and a list may mix them with node lines:
// - the Boss format: a line "Boss,z:n/f" (a trailing comma allowed), then
//   the points of that system in the node line's format, the point number
//   in the number field, the keyword empty or Pvt, Hold or Down; the block
//   ends at the next Boss line, at a Zone, Region, Host or Hub line, or at
//   the end of the list;
// - the 4D format: "Point,p,..." lines inside a nodelist, each a point of
//   the last system line (or Boss line) before it.
// Comment lines and blank lines are passed over; a list is read as the
// nodelist is (plain or packed, CR LF or LF, the end mark).
#ifndef NODELIST_POINTLIST_H
#define NODELIST_POINTLIST_H

#include <cstdint>

#include "kelvra.h"
#include "nodelist_entry.h"
#include "nodelist_walk.h"
#include "packed_member.h"
#include "text_input.h"

// A point of a pointlist: its boss zone:net/node and its number.
struct PointEntry {
    int32_t zone, net, node, point;
    NodelistEntry entry; // its kind NODE_POINT, or NODE_PRIVATE, NODE_HOLD or NODE_DOWN
};

struct Pointlist {
    TextInput input;
    PackedMember packed;               // the source's state when the list is packed
    const char *path;                  // as its user named it
    char displayName[KELVRA_PATH_MAX]; // the file's name (a packed one's member's), upper-cased
    int64_t lineNumber;                // of the line last read, from 1
    NodelistWalk walk;                 // the Zone, Region and Host lines passed
    bool sectionPassed;                // one was: the lines after it are systems
    bool inBossBlock;                  // the lines are the points of the last Boss line
    bool systemKnown;                  // the address of the system whose points follow
    int32_t zone, net, node;           // is known, and this
    char line[KELVRA_LINE_SIZE];
};

// Opens the pointlist at path, plain or packed (its first regular member),
// to be read from its start. Reports a failure in the perror form (the
// archive library's words for a packed file) and returns false.
bool openPointlist(Pointlist *list, const char *path);

// Reads the next point into *point, its fields split as a node line's;
// false at the end of the list. A Boss line whose address is no
// zone:net/node (with or without "@domain", ignored) and a point line
// before any Boss line (or, in the 4D format, before any system line of a
// known zone) are named on standard error with the list's path and line
// number and passed over, as are the points of such a Boss line; so are,
// in silence, a point numbered 0 (the boss itself) and a line without a
// number.
bool nextPoint(Pointlist *list, PointEntry *point);

// True when a read of the list failed (it was reported when it did).
bool pointlistReadFailed(const Pointlist *list);

// Returns 0, or -1 when closing fails.
int closePointlist(Pointlist *list);

#endif
