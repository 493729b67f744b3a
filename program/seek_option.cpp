/*
 * Turns a seek percentage given as text into a number; a refused one ends the program, so callers
 * need no error path.
 */
#include "seek_option.h"

#include <cstdio>
#include <cstdlib>

#include "kelvra.h"
#include "run_status.h"
#include "terminal_output.h"
#include "text_scan.h"

int32_t seekPercentOption(const char *argument) {
    int32_t percent = leadingDecimal(argument);
    if (!*argument || !STRISNUMERIC(argument) || percent > 99) {
        reportLine("Invalid seek offset\n");
        std::exit(STATUS_BAD_SEEK);
    }
    return percent;
}
