// pinta z:n/f.p with -p: the point looked up in the pointlists, its boss in
// the nodelist.
#ifndef PINTA_POINT_LOOKUP_H
#define PINTA_POINT_LOOKUP_H

#include "address_parser.h"
#include "nodelist_entry.h"
#include "nodelist_session.h"

// Writes the report (or, under -j, the JSON line) of the point that
// address names, its first listing in the pointlists in the order they
// were named, on standard output, or "No entry found" when none lists it.
// The point's network is that of the session's list, where its boss was
// looked for: the address names it when namesNetwork, and boss is the
// boss's entry there, or NULL when the list does not hold it. Returns true
// when the point was found; *read is false when a pointlist could not be
// opened or read.
bool reportPoint(const FtnAddress &address, const NodelistSession &session, bool namesNetwork,
                 const NodelistEntry *boss, bool *read);

#endif
