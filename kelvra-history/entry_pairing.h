// The entries of one address in two lists paired, as a coordinator reads
// two weeks: an entry that shows alike in both is no change; of the rest,
// each new one in its list's order takes the first old one left as a
// change; what is left over was added or removed. Two entries of one
// address in one list (fsxNet's Zone and Region line of 21:21/0) are so
// told apart.
#ifndef KELVRA_HISTORY_ENTRY_PAIRING_H
#define KELVRA_HISTORY_ENTRY_PAIRING_H

#include <cstddef>
#include <cstdint>

struct PairedEntry {
    uint64_t shown; // what the entry shows (entryShownHash)
    long partner;   // the paired entry of the other list, or -1
    bool same;      // it shows alike with its partner
};

// Pairs old (oldCount, the older list's entries of the address, in its
// order) with now (nowCount, the newer list's), setting every partner.
void pairEntries(PairedEntry *old, std::size_t oldCount, PairedEntry *now, std::size_t nowCount);

#endif
