#ifndef COMMON_SEEK_OPTION_H
#define COMMON_SEEK_OPTION_H

#include <cstdint>

// Reads the -s argument as a decimal percentage. Ends the program with
// STATUS_BAD_SEEK, after "Invalid seek offset", when it is not 0 to 99.
int32_t seekPercentOption(const char *argument);

#endif
