#ifndef LUMO_NET_ARGUMENT_H
#define LUMO_NET_ARGUMENT_H

// The parts of a net argument, texts inside it.
struct NetAddress {
    const char *zone;
    const char *net;
    const char *domain; // the network after "@", or NULL
};

// Splits the net argument, in place: an "@domain" at its end names the
// network (21:1@fsxnet); before it, with a ":" the zone and the net are its
// first two tokens between colons (a run of colons counting as one, text
// after a further colon ignored); without, the zone is "1" and the net the
// whole argument. A part that is missing is NULL.
NetAddress splitNetArgument(char *argument);

// Returns 1 when zone and net are both present and all digits, else 0.
int isNetArgument(const char *zone, const char *net);

// Returns 1 when the address's zone and net are so and its domain, when it
// has one, can name a network.
int isNetAddress(const NetAddress &address);

#endif
