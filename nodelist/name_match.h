// The search by name's comparison, pinta's and the history's sysops':
// letter case aside, and "_" and blank as one, as nodelists write names.
#ifndef NODELIST_NAME_MATCH_H
#define NODELIST_NAME_MATCH_H

#include <cstddef>

#include "kelvra.h"
#include "nodelist_session.h"
#include "nodelist_walk.h"

// Folds text for the search, in place: A to Z become a to z and "_" a blank.
char *foldSearchText(char *text);

// True when the length bytes of field hold the folded needle, compared as
// folded. Every field holds the empty needle.
bool holdsFolded(const char *field, std::size_t length, const char *needle,
                 std::size_t needleLength);

// The same for a terminated text, a field's few characters looked at one
// by one (no length needed).
bool holdsFoldedText(const char *text, const char *needle, std::size_t needleLength);

// The text searched for, folded, and the two characters of it that are
// rarest in nodelists, looked for first a buffer at a time.
struct SearchNeedle {
    char text[KELVRA_LINE_SIZE];
    std::size_t length;
    std::size_t rarest, paired; // places in text; the same when it has one character
};

void makeSearchNeedle(const char *text, SearchNeedle *needle);

// The walk's filter for the needle: the lines that may hold it.
EntryFilter needleFilter(const SearchNeedle &needle);

#endif
