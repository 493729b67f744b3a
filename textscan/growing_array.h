// An array that grows by doubling, for what a scan or a nodediff finds: as
// many items as there are, kept in one block.
#ifndef TEXTSCAN_GROWING_ARRAY_H
#define TEXTSCAN_GROWING_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

// Makes room for item count of *items (capacity *capacity, first the
// capacity of its first block). Returns false, the array as it was, when
// memory runs out.
template <typename Item>
bool roomForItem(Item **items, std::size_t count, std::size_t *capacity, std::size_t first) {
    static_assert(std::is_trivially_copyable<Item>::value, "moved as bytes");
    if (count < *capacity)
        return true;
    std::size_t grown = *capacity ? 2 * *capacity : first;
    if (grown > SIZE_MAX / sizeof(Item))
        return false;
    void *block = std::realloc(*items, grown * sizeof(Item));
    if (!block)
        return false;
    *items = static_cast<Item *>(block);
    *capacity = grown;
    return true;
}

// Makes room for more items after count of *items, as roomForItem does
// for one. Returns false, the array as it was, when memory runs out.
template <typename Item>
bool roomForItems(Item **items, std::size_t count, std::size_t more, std::size_t *capacity,
                  std::size_t first) {
    while (*capacity - count < more) {
        if (!roomForItem(items, *capacity, capacity, first))
            return false;
    }
    return true;
}

#endif
