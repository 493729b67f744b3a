// Finding, opening and positioning the nodelist: the steps that both runs
// take before they hunt.
#ifndef COMMON_NODELIST_FILE_H
#define COMMON_NODELIST_FILE_H

#include <cstddef>
#include <cstdint>

#include "text_input.h"

// Writes "name: system text for errno" and a line end to standard error.
void reportFileError(const char *name);

// Names the newest nodelist for base (NULL: the default) in path, of
// KELVRA_PATH_MAX bytes. Ends the program with STATUS_CANNOT_OPEN when base
// is too long for path, with STATUS_NO_NODELIST when nothing matches.
void locateNodelist(const char *base, char *path);

// Opens path as the nodelist; ends the program with STATUS_CANNOT_OPEN when
// it cannot be opened.
void openNodelist(TextInput *nodelist, const char *path);

// The display name: path's last component (after "/" or "\"), upper-cased,
// cut only by size.
void makeDisplayName(const char *path, char *name, std::size_t size);

// Reads the -s argument as a decimal percentage. Ends the program with
// STATUS_BAD_SEEK, after "Invalid seek offset", when it is not 0 to 99.
int32_t seekPercentOption(const char *argument);

// Moves the nodelist forward by percent of its size and throws away the rest
// of the line the offset falls into (a whole line when it falls on a start).
void seekNodelist(TextInput *nodelist, int32_t percent);

#endif
