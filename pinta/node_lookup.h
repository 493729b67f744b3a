#ifndef PINTA_NODE_LOOKUP_H
#define PINTA_NODE_LOOKUP_H

#include <cstdint>

#include "nodelist_session.h"

enum Lookup {
    LOOKUP_REPORTED,  // the node is there (and reported, by lookupNode)
    LOOKUP_NOT_THERE, // the net or the node is missing: lookupNode wrote its message
    LOOKUP_NO_ZONE,   // the zone is missing: its message is the caller's (sayNoSection)
};

// Hunts zone and net in the session's nodelist and reports node
// zone:net/node on standard output, its address with the network's domain
// when namesNetwork: node 0 is the net's first line; any other is looked
// for, by its whole number, up to where the net ends, and "No entry found"
// is written when it is not there.
Lookup lookupNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node,
                  bool namesNetwork);

// The same hunt and search without a word on standard output (the status
// display aside): LOOKUP_REPORTED with the node's line split into *entry.
Lookup findNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node,
                NodelistEntry *entry);

// The message for a zone or net that the nodelist does not have.
void sayNoSection();

#endif
