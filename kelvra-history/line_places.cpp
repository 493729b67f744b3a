/*
 * Chooses the lines that can keep their places and numbers the others. keepRisingPlaces finds a
 * longest strictly rising run by binary search, and placeNewLines fills the negative places in one
 * pass, in the caller's array.
 */
#include "line_places.h"

#include <algorithm>
#include <cstdlib>

bool keepRisingPlaces(const int64_t *places, std::size_t count, bool *kept) {
    std::fill(kept, kept + count, false);
    if (count == 0)
        return true;
    // Patience sorting: ends[k] is the line that ends the lowest rising run
    // of k + 1 lines found so far, before[i] the line before i in its run.
    std::size_t *ends = static_cast<std::size_t *>(std::malloc(count * sizeof *ends));
    std::size_t *before = static_cast<std::size_t *>(std::malloc(count * sizeof *before));
    if (!ends || !before) {
        std::free(ends);
        std::free(before);
        return false;
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Places 5, 1, 3: 1 replaces 5 as the end of the run of one, 3 then extends it, and 1 and
        // 3 are kept. Of two equal places only one can stay.
        std::size_t *at = std::lower_bound(
            ends, ends + length, places[i],
            [places](std::size_t line, int64_t place) { return places[line] < place; });
        std::size_t run = static_cast<std::size_t>(at - ends);
        before[i] = run > 0 ? ends[run - 1] : SIZE_MAX;
        ends[run] = i;
        if (run == length)
            ++length;
    }
    for (std::size_t line = ends[length - 1]; line != SIZE_MAX; line = before[line])
        kept[line] = true;
    std::free(ends);
    std::free(before);
    return true;
}

bool placeNewLines(int64_t *places, std::size_t count) {
    int64_t previous = 0;
    for (std::size_t i = 0; i < count;) {
        if (places[i] >= 0) {
            previous = places[i++];
            continue;
        }
        std::size_t next = i;
        while (next < count && places[next] < 0)
            ++next;
        int64_t added = static_cast<int64_t>(next - i);
        // Lines after the last placed one have no upper bound and take the full gap.
        int64_t step = kPlaceGap;
        if (next < count) {
            // Two lines between 10 and 20 get step 10 / 3 = 3, so 13 and 16; between 10 and 12 the
            // step is 0 and the call fails.
            step = std::min(kPlaceStep, (places[next] - previous) / (added + 1));
            if (step < 1)
                return false;
        }
        for (; i < next; ++i)
            places[i] = previous += step;
    }
    return true;
}
