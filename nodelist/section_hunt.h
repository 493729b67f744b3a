#ifndef NODELIST_SECTION_HUNT_H
#define NODELIST_SECTION_HUNT_H

#include <cstdint>

#include "text_input.h"

// What a hunt looks for: a line that begins with keyword (or, when not NULL,
// with alternative) and carries number (GETNUMBER); a line that begins with
// stopKeyword (when not NULL) ends the hunt. Keywords are compared exactly,
// letter case counting, as the line's first characters.
struct HuntTarget {
    const char *keyword; // also the word the status display shows
    const char *alternative;
    int32_t number;
    const char *stopKeyword;
};

// Reads forward through stream into BUF, showing "  Hunting for %s %d: " and
// the number of each keyword line passed in place on the console while
// NOISYMODE is on, then "Fnd!" or "NtFnd". Returns 1 with the found line in
// BUF (its length in *length), or 0 at the end of the stream or after a stop
// line (consumed). Comment lines are passed over.
int huntSection(const HuntTarget &target, TextInput *stream, std::size_t *length);

#endif
