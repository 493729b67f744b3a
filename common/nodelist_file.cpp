/*
 * Finds, opens and positions the nodelist for a run, in that order. A failure to find or open it,
 * or a bad percentage, is reported here and ends the program, so callers have no error result to
 * test.
 */
#include "nodelist_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kelvra.h"
#include "run_status.h"
#include "text_scan.h"

void reportFileError(const char *name) {
    std::fprintf(stderr, "%s: %s\n", name, std::strerror(errno));
}

void locateNodelist(const char *base, char *path) {
    if (base && std::strlen(base) + 2 > KELVRA_PATH_MAX) {
        // No system call has failed at this point, so errno is set by hand to give reportFileError
        // a cause to print.
        errno = ENAMETOOLONG;
        reportFileError(base);
        std::exit(STATUS_CANNOT_OPEN);
    }
    if (!FINDNODELIST(base, path)) {
        std::fputs("No matching nodelist found\n", stderr);
        std::exit(STATUS_NO_NODELIST);
    }
}

void openNodelist(TextInput *nodelist, const char *path) {
    if (!openTextInput(nodelist, path)) {
        reportFileError(path);
        std::exit(STATUS_CANNOT_OPEN);
    }
}

void makeDisplayName(const char *path, char *name, std::size_t size) {
    const char *last = path;
    for (const char *p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            last = p + 1;
    }
    std::snprintf(name, size, "%s", last);
    STRTOUPPER(name);
}

int32_t seekPercentOption(const char *argument) {
    int32_t percent = leadingDecimal(argument);
    if (percent < 0 || percent > 99) {
        std::fputs("Invalid seek offset\n", stderr);
        std::exit(STATUS_BAD_SEEK);
    }
    return percent;
}

void seekNodelist(TextInput *nodelist, int32_t percent) {
    // For a size of 1050 and 33 percent this gives 10 * 33 + 50 * 33 / 100 = 330 + 16 = 346, the
    // same as 34650 / 100 rounded down.
    int64_t size = textInputSize(nodelist);
    // percent x size / 100 without the product, which could overflow
    if (size >= 0)
        seekTextInput(nodelist, size / 100 * percent + size % 100 * percent / 100);
    readTextLine(nodelist, BUF, sizeof BUF);
}
