// Several networks side by side: each keeps its list under its own stem
// (FSXNET.233, TQWNET.233) beside FidoNet's NODELIST.352. A 5D address
// names the network by its domain; the domain is its stem, "fidonet" that of
// "nodelist".
#ifndef NODELIST_NETWORKS_H
#define NODELIST_NETWORKS_H

#include <cstddef>
#include <cstdint>

#include "kelvra.h"
#include "network_domain.h"
#include "nodelist_session.h"

// The base of domain's list: the directory of base (the current one when
// base is NULL or names none; base itself when it ends in "/" or names a
// directory), then the domain's stem. False when it does not fit a path.
bool baseOfDomain(const char *domain, const char *base, char (&path)[KELVRA_PATH_MAX]);

// The other networks' newest lists in the current directory, in the order
// of their stems (letter case aside): every one, however many.
struct NetworkList {
    const FoundList *newest; // into the scan's lists
};
struct NetworkLists {
    ListScan scan;
    NetworkList *lists;
    std::size_t count, capacity;
};

// Scans the current directory for the other networks' lists; the lines of
// those passed over are written as each network is chosen.
void scanOtherNetworks(NetworkLists *networks);

void freeOtherNetworks(NetworkLists *networks);

// Makes room for more lists in the scan of networks, each network's newest
// kept pointing at its list. False when memory runs out.
bool reserveNetworkLists(NetworkLists *networks, std::size_t more);

// Which list a run reads first.
struct NetworkChoice {
    const char *base;     // -i's base, the domain's, or NULL for the default
    bool othersMayHaveIt; // no domain, no -i, no seek: the other networks are tried for a zone
    char path[KELVRA_PATH_MAX];
};

// Chooses the list for a domain (NULL: none given), base (-i, or NULL) and a
// seek percentage. Ends the program with STATUS_CANNOT_OPEN when the
// domain's base does not fit a path.
void chooseNetwork(NetworkChoice *choice, const char *domain, const char *base,
                   int32_t seekPercent);

// Opens, as the session's nodelist (the one it holds is closed), the first
// of the other networks' newest lists that has a Zone line for zone.
// Returns false, the session as it was, when none has.
bool openNetworkWithZone(NodelistSession *session, int32_t zone);

#endif
