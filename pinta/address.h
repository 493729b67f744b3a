#ifndef PINTA_ADDRESS_H
#define PINTA_ADDRESS_H

// The parts of a node address, texts inside the parser's working copy.
struct NodeAddress {
    const char *zone;
    const char *net;
    const char *node;
};

// Parses zone:net/node or net/node (zone 1); a point part after "." is
// ignored. Returns 1 and fills address when every part is all digits, else 0,
// also for an argument longer than 19 characters. The parts stay valid until
// the next call.
int parseAddress(const char *argument, NodeAddress *address);

#endif
