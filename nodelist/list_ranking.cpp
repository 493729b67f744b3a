/*
 * Picks a scan's usable lists of one stem and sorts their indices, not the lists, so a ranking
 * holds only while that scan does.
 */
#include "list_ranking.h"

#include <algorithm>
#include <cstdlib>

#include "growing_array.h"
#include "text_scan.h"

namespace {

enum { FIRST_RANKED = 8 };

} // namespace

bool rankLists(const ListScan &scan, const char *stem, RankedLists *ranked) {
    // The array of an earlier call is kept for reuse, so *ranked must start zeroed.
    ranked->count = 0;
    for (std::size_t i = 0; i < scan.count; ++i) {
        const FoundList &list = scan.lists[i];
        if (list.cause[0] || !equalsIgnoringCase(list.stem, stem))
            continue;
        if (!roomForItem(&ranked->lists, ranked->count, &ranked->capacity, FIRST_RANKED)) {
            ranked->count = 0;
            return false;
        }
        ranked->lists[ranked->count++] = i;
    }
    std::sort(ranked->lists, ranked->lists + ranked->count,
              [&scan](std::size_t first, std::size_t second) {
                  return kelvra_private()->newerList(scan.lists[first], scan.lists[second]);
              });
    return true;
}

// Leaves lists null, so a second call frees nothing.
void freeRankedLists(RankedLists *ranked) {
    std::free(ranked->lists);
    *ranked = RankedLists{};
}
