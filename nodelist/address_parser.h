// The addresses that command lines and pointlists write, read in one place:
// zone:net/node.point@domain, in the three forms the programs take (a
// node's, a net's and a selection's), and what a selection takes in.
#ifndef NODELIST_ADDRESS_PARSER_H
#define NODELIST_ADDRESS_PARSER_H

#include <cstdint>

#include "network_domain.h"

// How far an address goes: a zone ("2"), a net ("2:5020"), a node
// ("2:5020/1042") or a point of the node ("2:5020/1042.1").
enum AddressLevel { ADDRESS_ZONE, ADDRESS_NET, ADDRESS_NODE, ADDRESS_POINT };

struct FtnAddress {
    AddressLevel level;
    int32_t zone, net, node, point; // the parts past level are 0
    bool unreadPoint;               // a node's "." followed by no point number
    char domain[DOMAIN_SIZE];       // the network after "@"; "" when none is named
};

enum { NODE_ADDRESS_LIMIT = 19 }; // the characters of a node address before its "@"

// Reads a node address: zone:net/node, or net/node in zone 1, each part
// all digits (a value beyond 32 bits clamped), and a point after the
// node's ".": its number when digits alone follow (.0 is the node itself),
// else unreadPoint. The parts are tokens as nextToken takes them: a run of
// leading ":" before the zone, of "/" before the net and of "." before the
// node is passed over ("2:270/.5" is node 5). An "@" begins the domain,
// which must be able to name a network. False for any other text, and for
// one of more than NODE_ADDRESS_LIMIT characters before its "@".
bool readNodeAddress(const char *text, FtnAddress *address);

// Reads a net address: with a ":", zone and net are the first two tokens
// between colons (a run of colons counting as one, text after a further
// colon ignored); without, the zone is 1 and the net the whole text (the
// empty text being net 0). Both all digits; "@domain" as for a node.
bool readNetAddress(const char *text, FtnAddress *address);

// Reads a selection: a zone ("2"), a net ("2:5020") or a node
// ("2:5020/1042"), each number digits alone of at most 2147483647, with or
// without "@domain". False for any other text.
bool readAddressSelection(const char *text, FtnAddress *address);

// The address's domain, or NULL when it names none.
inline const char *domainOf(const FtnAddress &address) {
    return address.domain[0] ? address.domain : nullptr;
}

// True when the selection names domain's network (letter case aside), or
// names none.
bool selectsNetwork(const FtnAddress &selection, const char *domain);

// True when the system zone:net/node of domain's network is selected.
bool selectsNode(const FtnAddress &selection, const char *domain, int32_t zone, int32_t net,
                 int32_t node);

#endif
