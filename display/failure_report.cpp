#include "failure_report.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal_output.h"

namespace {

bool resultsFailureSaid;

void writeLine(const char *format, va_list arguments) __attribute__((format(printf, 1, 0)));

void writeLine(const char *format, va_list arguments) {
    startOwnLine();
    std::vfprintf(errorStream(), format, arguments);
}

void sayLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

void sayLine(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(format, arguments);
    va_end(arguments);
}

} // namespace

bool flushResults() {
    FILE *results = resultStream();
    if (std::fflush(results) == 0 && !std::ferror(results))
        return true;
    if (!resultsFailureSaid) {
        resultsFailureSaid = true;
        sayLine("standard output: %s\n", std::strerror(errno ? errno : EIO));
    }
    return false;
}

void reportLine(const char *format, ...) {
    int error = errno; // the line may name it
    flushResults();
    errno = error;
    va_list arguments;
    va_start(arguments, format);
    writeLine(format, arguments);
    va_end(arguments);
}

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

void endOutOfMemory(const char *name, int status) {
    reportLibraryError(name, std::strerror(ENOMEM));
    std::exit(status);
}
