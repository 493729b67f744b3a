/*
 * Words failures as one line: the other functions lead to reportLibraryError, which picks the form
 * with or without a name.
 */
#include "failure_report.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

void reportFileError(const char *name) {
    reportLibraryError(name, std::strerror(errno));
}

void reportLibraryError(const char *name, const char *text) {
    if (*name)
        reportLine("%s: %s\n", name, text);
    else
        reportLine("%s\n", text);
}

void reportNotRegularFile(const char *path) {
    reportLibraryError(path, "Not a regular file");
}

void reportNoMemory(const char *name) {
    // Set first, since reportFileError words its line from errno.
    errno = ENOMEM;
    reportFileError(name);
}

void endOutOfMemory(const char *name, int status) {
    reportNoMemory(name);
    std::exit(status);
}
