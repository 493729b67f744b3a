#include "change_tally.h"

#include <cstdlib>
#include <cstring>

#include "growing_array.h"

namespace {

enum {
    // The changes that may wait at once before the pairing is left for a
    // second walk: a few megabytes.
    WAITING_BOUND = 64 * 1024,
    ADDRESS_BITS = 1 << 24, // by side: 2 MiB, a false "has it" for about 3% of 2,000,000 addresses
    ADDRESS_PROBES = 3,
    FATES_A_BYTE = 4,
    FIRST_FATE_BYTES = 256,
    FIRST_EARLY_CAPACITY = 256,
};

// The hash by which an address is marked in a side's table.
uint64_t addressKey(const EntryChange &change) {
    return changeAddressHash(change) & ~uint64_t{1};
}

// The bits of an address (its key) in a side's table.
template <typename Visit> void forEachAddressBit(uint64_t hash, Visit visit) {
    uint32_t first = static_cast<uint32_t>(hash), step = static_cast<uint32_t>(hash >> 32) | 1;
    for (uint32_t i = 0; i < ADDRESS_PROBES; ++i) {
        uint32_t bit = (first + i * step) & (ADDRESS_BITS - 1);
        visit(bit >> 3, static_cast<uint8_t>(1u << (bit & 7)));
    }
}

void markKey(uint8_t *table, uint64_t key) {
    forEachAddressBit(key, [table](uint32_t byte, uint8_t mask) { table[byte] |= mask; });
}

bool mayHaveAddress(const uint8_t *table, const EntryChange &change) {
    bool all = true;
    forEachAddressBit(addressKey(change), [table, &all](uint32_t byte, uint8_t mask) {
        all = all && (table[byte] & mask);
    });
    return all;
}

// Marks change's address in its side's table. The tables are made only
// once more changes are seen than may wait at once, as only then can the
// pairing be left; until then the keys are held, each with its side in its
// lowest bit.
void markAddress(ChangeTally *tally, const EntryChange &change) {
    uint64_t key = addressKey(change);
    int side = change.added ? 1 : 0;
    if (tally->addresses[side]) {
        markKey(tally->addresses[side], key);
        return;
    }
    if (tally->earlyCount < WAITING_BOUND) {
        if (!roomForItem(&tally->early, tally->earlyCount, &tally->earlyCapacity,
                         FIRST_EARLY_CAPACITY)) {
            tally->failed = true;
            return;
        }
        tally->early[tally->earlyCount++] = key | static_cast<uint64_t>(side);
        return;
    }
    for (uint8_t *&table : tally->addresses) {
        table = static_cast<uint8_t *>(std::calloc(ADDRESS_BITS / 8, 1));
        tally->failed = tally->failed || !table;
    }
    if (tally->failed)
        return;
    for (std::size_t i = 0; i < tally->earlyCount; ++i)
        markKey(tally->addresses[tally->early[i] & 1], tally->early[i] & ~uint64_t{1});
    std::free(tally->early);
    tally->early = nullptr;
    tally->earlyCount = tally->earlyCapacity = 0;
    markKey(tally->addresses[side], key);
}

// Makes room for the fate of the order-th change, every new fate FATE_ALONE.
bool roomForFate(FateLog *log, int64_t order) {
    std::size_t byte = static_cast<std::size_t>(order / FATES_A_BYTE);
    if (byte < log->count)
        return true;
    if (byte >= log->capacity) {
        std::size_t capacity = log->capacity ? 2 * log->capacity : std::size_t{FIRST_FATE_BYTES};
        while (capacity <= byte)
            capacity *= 2;
        void *bits = std::realloc(log->bits, capacity);
        if (!bits)
            return false;
        log->bits = static_cast<uint8_t *>(bits);
        log->capacity = capacity;
    }
    std::memset(log->bits + log->count, 0, byte + 1 - log->count);
    log->count = byte + 1;
    return true;
}

void setFate(FateLog *log, int64_t order, ChangeFate fate) {
    std::size_t byte = static_cast<std::size_t>(order / FATES_A_BYTE);
    int shift = static_cast<int>(order % FATES_A_BYTE) * 2;
    log->bits[byte] = static_cast<uint8_t>((log->bits[byte] & ~(3u << shift)) |
                                           (static_cast<unsigned>(fate) << shift));
}

// The pairing is left: every fate goes back to FATE_ALONE, to be made
// again in the second walk.
void leavePairing(ChangeTally *tally) {
    tally->secondWalk = true;
    freeChangePairing(&tally->pairing);
    tally->paired = tally->pairedAlike = 0;
    for (FateLog &log : tally->fates) {
        if (log.count)
            std::memset(log.bits, 0, log.count);
    }
}

void pair(ChangeTally *tally, const EntryChange &change, int64_t order) {
    uint32_t index;
    bool same;
    PairingOutcome outcome = offerChange(&tally->pairing, change, order, &index, &same);
    if (outcome == PAIRING_FAILED) {
        tally->failed = true;
    } else if (outcome == PAIRING_PAIRED) {
        ChangeFate fate = same ? FATE_SAME : FATE_CHANGED;
        int side = change.added ? 1 : 0;
        if (tally->keepFates) {
            setFate(&tally->fates[side], order, fate);
            setFate(&tally->fates[1 - side], tally->pairing.changes[index].order, fate);
        }
        ++tally->paired;
        tally->pairedAlike += same;
    } else if (!tally->walking && tally->pairing.waiting > WAITING_BOUND) {
        leavePairing(tally);
    }
}

void tallySeen(void *context, const EntryChange &change) {
    ChangeTally *tally = static_cast<ChangeTally *>(context);
    if (tally->failed)
        return;
    int side = change.added ? 1 : 0;
    if (tally->walking) {
        // Only a change whose address the other side has may pair.
        int64_t order = tally->seen[side]++;
        if (mayHaveAddress(tally->addresses[1 - side], change))
            pair(tally, change, order);
        return;
    }
    int64_t order = tally->seen[side]++;
    markAddress(tally, change);
    if (tally->keepFates && !roomForFate(&tally->fates[side], order)) {
        tally->failed = true;
        return;
    }
    if (!tally->secondWalk)
        pair(tally, change, order);
}

} // namespace

void startTally(ChangeTally *tally, bool keepFates) {
    *tally = ChangeTally{};
    tally->keepFates = keepFates;
}

ChangeObserver tallyObserver(ChangeTally *tally) {
    return ChangeObserver{tallySeen, tally};
}

bool tallyNeedsSecondWalk(ChangeTally *tally) {
    if (!tally->secondWalk || tally->walking || tally->failed)
        return false;
    tally->walking = true;
    tally->seen[0] = tally->seen[1] = 0;
    return true;
}

ChangeCounts tallyCounts(const ChangeTally &tally) {
    return ChangeCounts{tally.seen[1] - tally.paired, tally.seen[0] - tally.paired,
                        tally.paired - tally.pairedAlike};
}

ChangeFate changeFate(const ChangeTally &tally, int side, int64_t order) {
    const FateLog &log = tally.fates[side];
    std::size_t byte = static_cast<std::size_t>(order / FATES_A_BYTE);
    if (order < 0 || byte >= log.count)
        return FATE_ALONE;
    int shift = static_cast<int>(order % FATES_A_BYTE) * 2;
    return static_cast<ChangeFate>((static_cast<unsigned>(log.bits[byte]) >> shift) & 3u);
}

void freeTally(ChangeTally *tally) {
    freeChangePairing(&tally->pairing);
    for (FateLog &log : tally->fates)
        std::free(log.bits);
    for (uint8_t *table : tally->addresses)
        std::free(table);
    std::free(tally->early);
    *tally = ChangeTally{};
}
