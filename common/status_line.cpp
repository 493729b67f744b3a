/*
 * Shows progress on standard error, only with NOISYMODE on, and tracks whether that line still
 * lacks its line end. startStatusLine comes first, as it opens the console and learns whether
 * results go to the same terminal. The functions that write status text set status.open, and
 * statusLineEnded and noteTerminalOutput correct it for other output.
 */
#include "status_line.h"

#include <cstdlib>
#include <unistd.h>

#include "kelvra.h"

namespace {

struct StatusLine {
    bool started;
    bool open;         // the last character written to the terminal was no line end
    bool stdoutIsSame; // standard output is standard error's terminal
    Console console;
};

StatusLine status;

// Registered with atexit, so it also runs when an error path calls std::exit halfway through a
// line.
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
    // Without NOISYMODE no console is opened, and the 0 of a static object would be a real
    // descriptor, standard input.
    status.console.descriptor = -1;
    if (NOISYMODE)
        openConsole(&status.console);
    status.stdoutIsSame = isSameTerminal(STDOUT_FILENO, STDERR_FILENO);
    if (isatty(STDERR_FILENO))
        std::atexit(endOpenLine);
}

void statusText(const char *text) {
    if (!NOISYMODE)
        return;
    std::fputs(text, stderr);
    status.open = true;
}

void statusNodelistName(const char *displayName) {
    if (!NOISYMODE)
        return;
    std::fprintf(stderr, " >>> %s <<<", displayName);
    status.open = true;
}

void statusHunt(const char *keyword, int32_t number) {
    if (!NOISYMODE)
        return;
    std::fprintf(stderr, "  Hunting for %s %d: ", keyword, number);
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
    // On a shared terminal, results that stop short of a line end leave the cursor in mid-line
    // just as status text does.
    if (stream == stdout && status.stdoutIsSame)
        status.open = last != '\n';
}
