/*
 * Pairs the entries in two passes, equal hashes first and then the leftovers in order. A partner
 * is an index into the other array, set on both sides together.
 */
#include "entry_pairing.h"

void pairEntries(PairedEntry *old, std::size_t oldCount, PairedEntry *now, std::size_t nowCount) {
    for (std::size_t i = 0; i < oldCount; ++i) {
        old[i].partner = -1;
        old[i].same = false;
    }
    for (std::size_t i = 0; i < nowCount; ++i) {
        now[i].partner = -1;
        now[i].same = false;
        for (std::size_t j = 0; j < oldCount; ++j) {
            // An old entry already taken is passed over, so duplicates pair one to one.
            if (old[j].partner < 0 && old[j].shown == now[i].shown) {
                now[i].partner = static_cast<long>(j);
                old[j].partner = static_cast<long>(i);
                now[i].same = old[j].same = true;
                break;
            }
        }
    }
    // next never moves back: old A, B against new B, C pairs B with B, then C with A.
    std::size_t next = 0;
    for (std::size_t i = 0; i < nowCount; ++i) {
        if (now[i].partner >= 0)
            continue;
        while (next < oldCount && old[next].partner >= 0)
            ++next;
        if (next == oldCount)
            break;
        now[i].partner = static_cast<long>(next);
        old[next].partner = static_cast<long>(i);
        now[i].same = old[next].same = false;
    }
}
