#ifndef COMMON_SECTION_HUNT_H
#define COMMON_SECTION_HUNT_H

#include <cstdint>

#include "text_input.h"

// Reads forward through stream into BUF until a line that begins with
// keyword carries number (GETNUMBER), and returns 1 with that line in BUF.
// Returns 0 at the end of the stream, or after a line that begins with
// stopKeyword (when not NULL). Comment lines are passed over. With NOISYMODE
// on, shows the hunt on standard error and the number of each keyword line
// in place on the console.
int huntSection(const char *keyword, int32_t number, TextInput *stream, const char *stopKeyword);

#endif
