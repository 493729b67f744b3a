#include "status_line.h"

#include <cstdarg>
#include <cstdlib>
#include <unistd.h>

#include "kelvra.h"

namespace {

struct StatusLine {
    bool started;
    bool open;           // the last character written to the terminal was no line end
    bool stdoutIsSame;   // standard output is standard error's terminal
    Console console;
};

StatusLine status;

void endOpenLine() {
    if (status.open && isatty(STDERR_FILENO))
        std::fputc('\n', stderr);
    status.open = false;
}

} // namespace

void startStatusLine() {
    if (status.started)
        return;
    status.started = true;
    status.console.descriptor = -1;
    if (NOISYMODE)
        openConsole(&status.console);
    status.stdoutIsSame = isSameTerminal(STDOUT_FILENO, STDERR_FILENO);
    if (isatty(STDERR_FILENO))
        std::atexit(endOpenLine);
}

void statusText(const char *format, ...) {
    if (!NOISYMODE)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    status.open = true;
}

void rememberStatusPosition(ConsolePosition *position) {
    *position = ConsolePosition{};
    if (NOISYMODE)
        rememberCursor(&status.console, position);
}

void showInPlace(const char *chars, std::size_t count, const ConsolePosition *position) {
    if (NOISYMODE)
        writeAtPosition(&status.console, chars, count, position);
}

bool statusLineOpen() {
    return status.open && isatty(STDERR_FILENO);
}

bool resultsShareTheTerminal() {
    return status.stdoutIsSame;
}

void statusLineEnded() {
    status.open = false;
}

void noteTerminalOutput(FILE *stream, char last) {
    if (stream == stdout && status.stdoutIsSame)
        status.open = last != '\n';
}
