// The order of a network's lines: every line of the store has a place, and
// the lines of each list, sorted by place, stand in that list's order. A
// list taken keeps the places of the lines it shares with the lists around
// it where they stand in its order, and gives its other lines places
// between those of their neighbours.
#ifndef KELVRA_HISTORY_LINE_PLACES_H
#define KELVRA_HISTORY_LINE_PLACES_H

#include <cstddef>
#include <cstdint>

// The distance between the places of two lines that follow one another in
// a network's first list, or after its places are dealt anew.
inline constexpr int64_t kPlaceGap = int64_t{1} << 32;

// The most a line added between two others moves from the one before it,
// so that the lines added after it later find room too.
inline constexpr int64_t kPlaceStep = int64_t{1} << 16;

// Marks in kept the lines (places, in the list's order, count of them)
// that keep their places: the most that rise in that order. False when
// memory runs out.
bool keepRisingPlaces(const int64_t *places, std::size_t count, bool *kept);

// Gives each line whose place is -1 (in the list's order, count of them) a
// place between the places of its neighbours, which are rising. False when
// two neighbours leave no room between them: the places are then to be
// dealt anew.
bool placeNewLines(int64_t *places, std::size_t count);

#endif
