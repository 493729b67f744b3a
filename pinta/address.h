#ifndef PINTA_ADDRESS_H
#define PINTA_ADDRESS_H

// The parts of a node address, texts inside the parser's working copy.
struct NodeAddress {
    const char *zone;
    const char *net;
    const char *node;
    const char *domain; // the network after "@", or NULL
};

// Parses zone:net/node or net/node (zone 1), and an "@domain" after either
// (21:1/100@fsxnet); a point part after "." is ignored. Returns 1 and fills
// address when every part is all digits and the domain can name a network,
// else 0, also for an address longer than 19 characters before its "@".
// The parts stay valid until the next call.
int parseAddress(const char *argument, NodeAddress *address);

#endif
