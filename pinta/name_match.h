// The search by name's comparison: letter case aside, and "_" and blank as
// one, as nodelists write their names.
#ifndef PINTA_NAME_MATCH_H
#define PINTA_NAME_MATCH_H

#include <cstddef>

// Folds text for the search, in place: A to Z become a to z and "_" a blank.
char *foldSearchText(char *text);

// True when the length bytes of field hold the folded needle, compared as
// folded. Every field holds the empty needle.
bool holdsFolded(const char *field, std::size_t length, const char *needle,
                 std::size_t needleLength);

#endif
