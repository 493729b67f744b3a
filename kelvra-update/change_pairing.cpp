/*
 * Matches added and dropped entries of one address, one offer at a time. offerChange looks the
 * address up in a hash table whose slots lead to a linked list of the changes waiting there. Such
 * a list holds changes of one side only, since a change of the other side takes one out instead of
 * joining. Changes link by index, not by pointer, so their array may move as it grows, and places
 * given back form a free list through the same next field. A ChangePairing must start zeroed.
 */
#include "change_pairing.h"

#include <cstdlib>

#include "growing_array.h"

namespace {

enum {
    FIRST_WAITING_CAPACITY = 64,
    FIRST_SLOT_COUNT = 128, // a power of two
    ALIKE_LOOKED_AT = 64,   // the changes waiting at one address looked at for one alike
};

// Ends a list of places. takePlace stops at this count, so the highest place is UINT32_MAX - 1,
// and 1 + place still fits a slot.
const uint32_t kNone = UINT32_MAX;

// Each number passes through uint32_t so that a negative one does not spread its sign over the
// upper half. Different addresses may still hash alike, so findSlot compares the addresses
// themselves.
uint64_t addressHash(int32_t zone, int32_t net, int32_t node) {
    uint64_t value = (static_cast<uint64_t>(static_cast<uint32_t>(zone)) << 32) ^
                     static_cast<uint32_t>(net) ^
                     (static_cast<uint64_t>(static_cast<uint32_t>(node)) << 17);
    // splitmix64's finish: every bit of the address moves the slot
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9u;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

bool sameAddress(const WaitingChange &waiting, const EntryChange &change) {
    return waiting.zone == change.zone && waiting.net == change.net && waiting.node == change.node;
}

// The mask works as a remainder only while slotCount is a power of two: 128 slots give a mask of
// 127.
std::size_t homeOf(const ChangePairing &pairing, const WaitingChange &change) {
    return addressHash(change.zone, change.net, change.node) & (pairing.slotCount - 1);
}

// The slot of change's address: its own, or the empty one where it goes.
std::size_t findSlot(const ChangePairing &pairing, const EntryChange &change) {
    std::size_t mask = pairing.slotCount - 1;
    std::size_t at = addressHash(change.zone, change.net, change.node) & mask;
    // Ends because roomForAddress keeps at least half of the slots empty.
    while (pairing.slots[at] && !sameAddress(pairing.changes[pairing.slots[at] - 1], change))
        at = (at + 1) & mask;
    return at;
}

// Empties slot at, moving back the slots after it that would be lost to
// their search (linear probing without tombstones).
void emptySlot(ChangePairing *pairing, std::size_t at) {
    std::size_t mask = pairing->slotCount - 1;
    pairing->slots[at] = 0;
    --pairing->addresses;
    for (std::size_t next = (at + 1) & mask; pairing->slots[next]; next = (next + 1) & mask) {
        std::size_t home = homeOf(*pairing, pairing->changes[pairing->slots[next] - 1]);
        // True when the change's home lies after the hole, up to next, going round the end: its
        // search never crosses the hole, so it stays. With the hole at 5 and a change in slot 7,
        // home 6 stays, while home 5 moves to 5 and leaves 7 as the new hole. With the hole at 126
        // and next at 1, homes 127, 0 and 1 stay.
        bool reached = at <= next ? (at < home && home <= next) : (at < home || home <= next);
        if (reached)
            continue;
        pairing->slots[at] = pairing->slots[next];
        pairing->slots[next] = 0;
        at = next;
    }
}

// Doubles the slots when half of them are taken.
bool roomForAddress(ChangePairing *pairing) {
    // Of 128 slots, 64 may be taken; the offer after that doubles them to 256, even if it then
    // pairs.
    if (pairing->slots && 2 * (pairing->addresses + 1) <= pairing->slotCount)
        return true;
    std::size_t count = pairing->slots ? 2 * pairing->slotCount : std::size_t{FIRST_SLOT_COUNT};
    uint32_t *slots = static_cast<uint32_t *>(std::calloc(count, sizeof(uint32_t)));
    if (!slots)
        return false;
    uint32_t *old = pairing->slots;
    std::size_t oldCount = pairing->slotCount;
    pairing->slots = slots;
    pairing->slotCount = count;
    for (std::size_t i = 0; i < oldCount; ++i) {
        if (!old[i])
            continue;
        // A new mask gives new homes, so each address is placed afresh. Every old slot has a
        // different address, so only an empty slot is sought.
        std::size_t at = homeOf(*pairing, pairing->changes[old[i] - 1]);
        while (slots[at])
            at = (at + 1) & (count - 1);
        slots[at] = old[i];
    }
    std::free(old);
    return true;
}

bool takePlace(ChangePairing *pairing, uint32_t *index) {
    if (pairing->firstFree != kNone) {
        *index = pairing->firstFree;
        pairing->firstFree = pairing->changes[*index].next;
        return true;
    }
    if (pairing->used >= kNone ||
        !roomForItem(&pairing->changes, pairing->used, &pairing->capacity, FIRST_WAITING_CAPACITY))
        return false;
    *index = static_cast<uint32_t>(pairing->used++);
    return true;
}

void givePlace(ChangePairing *pairing, uint32_t index) {
    // Only next is overwritten, so the partner's other fields can still be read after it is given
    // back.
    pairing->changes[index].next = pairing->firstFree;
    pairing->firstFree = index;
    --pairing->waiting;
}

// Takes the partner of change out of the changes waiting at slot: the
// first that shows alike among the first ones looked at, else the first.
uint32_t takePartner(ChangePairing *pairing, std::size_t slot, const EntryChange &change) {
    WaitingChange *changes = pairing->changes;
    uint32_t head = pairing->slots[slot] - 1;
    uint32_t chosen = head, before = kNone;
    uint32_t previous = kNone;
    int looked = 0;
    // The limit bounds the work at a crowded address: if only the 65th change waiting is alike,
    // the head is taken instead.
    for (uint32_t at = head; at != kNone && looked < ALIKE_LOOKED_AT;
         previous = at, at = changes[at].next, ++looked) {
        if (changes[at].fields == change.fields) {
            chosen = at;
            before = previous;
            break;
        }
    }
    uint32_t next = changes[chosen].next;
    // Only the head's last is kept right. Taking C from A, B, C makes B the end, so A's last
    // becomes B; taking A makes B the head, which inherits A's last.
    if (before != kNone) {
        changes[before].next = next;
        if (changes[head].last == chosen)
            changes[head].last = before;
    } else if (next == kNone) {
        emptySlot(pairing, slot);
    } else {
        changes[next].last = changes[head].last;
        pairing->slots[slot] = next + 1;
    }
    givePlace(pairing, chosen);
    return chosen;
}

} // namespace

uint64_t changeAddressHash(const EntryChange &change) {
    return addressHash(change.zone, change.net, change.node);
}

PairingOutcome offerChange(ChangePairing *pairing, const EntryChange &change, int64_t order,
                           uint32_t *index, bool *same) {
    // In a zeroed pairing firstFree is 0, which would pass for a free place.
    if (pairing->capacity == 0)
        pairing->firstFree = kNone;
    // Comes before findSlot, as growing moves the slots.
    if (!roomForAddress(pairing))
        return PAIRING_FAILED;
    std::size_t slot = findSlot(*pairing, change);
    uint32_t head = pairing->slots[slot] ? pairing->slots[slot] - 1 : kNone;
    if (head != kNone && pairing->changes[head].added != change.added) {
        *index = takePartner(pairing, slot, change);
        *same = pairing->changes[*index].fields == change.fields;
        return PAIRING_PAIRED;
    }
    uint32_t place;
    if (!takePlace(pairing, &place))
        return PAIRING_FAILED;
    // Referred to only now, since takePlace may have moved the array.
    WaitingChange &waiting = pairing->changes[place];
    waiting = WaitingChange{change.zone,   change.net, change.node, change.added,
                            change.fields, order,      kNone,       place};
    if (head == kNone) {
        pairing->slots[slot] = place + 1;
        ++pairing->addresses;
    } else {
        pairing->changes[pairing->changes[head].last].next = place;
        pairing->changes[head].last = place;
    }
    ++pairing->waiting;
    *index = place;
    return PAIRING_WAITS;
}

void freeChangePairing(ChangePairing *pairing) {
    std::free(pairing->changes);
    std::free(pairing->slots);
    *pairing = ChangePairing{};
}
