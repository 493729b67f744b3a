// The addresses the verbs are given: a node ("21:1/100", node's operand)
// and the zones, nets and nodes that keep an answer to them ("2",
// "2:5020", "2:5020/1042"), each with or without "@domain".
#ifndef KELVRA_HISTORY_HISTORY_SELECTION_H
#define KELVRA_HISTORY_HISTORY_SELECTION_H

#include <cstddef>
#include <cstdint>

#include "network_domain.h"

enum SelectionLevel { SELECT_ZONE, SELECT_NET, SELECT_NODE };

struct AddressSelection {
    SelectionLevel level;
    int32_t zone, net, node;
    char domain[DOMAIN_SIZE]; // "": every network's
};

// Reads text into *selection: digits alone for each number (at most
// 2147483647), a domain of a network's characters. False for any other
// text.
bool parseSelection(const char *text, AddressSelection *selection);

// True when the selection names domain's network (letter case aside), or
// names none.
bool selectsNetwork(const AddressSelection &selection, const char *domain);

// True when zone:net/node of domain's network is among what the selections
// keep; count 0 keeps everything.
bool selectsAddress(const AddressSelection *selections, std::size_t count, const char *domain,
                    int32_t zone, int32_t net, int32_t node);

// True when the selections keep something of domain's network.
bool selectsAnyOf(const AddressSelection *selections, std::size_t count, const char *domain);

#endif
