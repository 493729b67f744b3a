// A network's lists in the order that picks the newest: for a program that
// reads the next one when the newest fails its own check.
#ifndef NODELIST_LIST_RANKING_H
#define NODELIST_LIST_RANKING_H

#include <cstddef>

#include "kelvra_private.h"

struct RankedLists {
    std::size_t *lists; // the places of the scan's lists, newest first
    std::size_t count, capacity;
};

// The lists of stem in scan that are candidates, newest first, by the
// rule of newestList (which is to be asked first: it passes over an undated
// list beside dated ones). False, *ranked empty, when memory runs out.
bool rankLists(const ListScan &scan, const char *stem, RankedLists *ranked);

void freeRankedLists(RankedLists *ranked);

#endif
