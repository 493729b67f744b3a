// A net's lines: the zone and net hunted as the status display shows it,
// then the net's lines from its first to where the next section begins.
#ifndef NODELIST_NET_LINES_H
#define NODELIST_NET_LINES_H

#include <cstdint>

#include "nodelist_session.h"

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

// Where the net's reading stands, and a way back there for a second pass:
// the next piece, which may go on with a line longer than a read (the
// net's first line of 511 characters or more).
struct NetPosition {
    int64_t offset;
    bool midLine; // the next piece continues the line in BUF
};
NetPosition netPosition(const NodelistSession *session);
bool returnToNetPosition(NodelistSession *session, NetPosition position);

#endif
