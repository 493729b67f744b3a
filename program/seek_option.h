#ifndef PROGRAM_SEEK_OPTION_H
#define PROGRAM_SEEK_OPTION_H

#include <cstdint>

// Reads the -s argument as a decimal percentage. Ends the program with
// STATUS_BAD_SEEK, after "Invalid seek offset", when it is not 0 to 99
// written in digits alone ("abc", "", "50%", "-1" and "100" are none).
int32_t seekPercentOption(const char *argument);

#endif
