#include "failure_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal_output.h"

void reportFileError(const char *name) {
    reportLibraryError(name, std::strerror(errno));
}

void reportLibraryError(const char *name, const char *text) {
    startOwnLine();
    if (*name)
        std::fprintf(errorStream(), "%s: %s\n", name, text);
    else
        std::fprintf(errorStream(), "%s\n", text);
}

void reportNotRegularFile(const char *path) {
    reportLibraryError(path, "Not a regular file");
}

void endOutOfMemory(const char *name, int status) {
    reportLibraryError(name, std::strerror(ENOMEM));
    std::exit(status);
}
