// The entry changes of a step paired by address, as the walk finds them: an
// entry dropped from the old list and one added to the new list under the
// same address are one entry, changed, or no change at all when they show
// alike. Each change pairs at once with the earliest change of the other
// side still waiting at its address (one that shows alike first); a change
// with none waits. Only the changes waiting are held, so that a diff that
// replaces every entry in place holds one at a time.
#ifndef KELVRA_UPDATE_CHANGE_PAIRING_H
#define KELVRA_UPDATE_CHANGE_PAIRING_H

#include <cstddef>
#include <cstdint>

#include "nodediff.h"

struct WaitingChange {
    int32_t zone, net, node;
    bool added;
    uint64_t fields;
    int64_t order; // its place among the changes of its side
    uint32_t next; // the next change waiting at its address
    uint32_t last; // (the first one waiting at an address) the last one there
};

struct ChangePairing {
    WaitingChange *changes; // the changes waiting, and free places among them
    std::size_t used, capacity;
    uint32_t firstFree;
    uint32_t *slots; // by address: 1 + the first change waiting there, or 0
    std::size_t slotCount, addresses;
    std::size_t waiting; // changes waiting now
};

enum PairingOutcome {
    PAIRING_WAITS,  // the change waits: *index is its place
    PAIRING_PAIRED, // *index is the waiting change it pairs with, which waits no more
    PAIRING_FAILED, // memory ran out
};

// A hash of change's address, the same for both sides.
uint64_t changeAddressHash(const EntryChange &change);

// Offers change, the order-th of its side. On PAIRING_PAIRED, *same says
// whether the two show alike; the partner at *index (pairing.changes) stays
// readable until the next offer. A place given stays the change's while it
// waits, so that what a caller keeps beside it can be found by it.
PairingOutcome offerChange(ChangePairing *pairing, const EntryChange &change, int64_t order,
                           uint32_t *index, bool *same);

// Gives back what the pairing holds; it can be used again.
void freeChangePairing(ChangePairing *pairing);

#endif
