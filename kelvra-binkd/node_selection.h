// The address arguments that keep the node lines to some systems: a zone
// ("2"), a net ("2:5020") or a node ("2:5020/1042"), each with or without
// "@domain".
#ifndef KELVRA_BINKD_NODE_SELECTION_H
#define KELVRA_BINKD_NODE_SELECTION_H

#include <cstdint>

#include "network_domain.h"

enum SelectionLevel { SELECT_ZONE, SELECT_NET, SELECT_NODE };

struct NodeSelection {
    SelectionLevel level;
    int32_t zone, net, node;
    char domain[DOMAIN_SIZE]; // "": every network's
};

// Reads text into *selection: digits alone for each number (at most
// 2147483647), a domain of isDomainText's characters. False for any other
// text.
bool parseNodeSelection(const char *text, NodeSelection *selection);

// True when the selection names domain's network (letter case aside), or
// names none.
bool selectsNetwork(const NodeSelection &selection, const char *domain);

// True when the system zone:net/node of domain's network is selected.
bool selectsNode(const NodeSelection &selection, const char *domain, int32_t zone, int32_t net,
                 int32_t node);

#endif
