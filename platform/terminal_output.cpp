/*
 * Builds stdio streams whose write callbacks put the bytes on the terminal and then follow the
 * cursor over them. startTerminalOutput chooses the streams once; the other functions read the
 * shared state it sets up, or write through those streams. Without routing, errorStream and
 * resultStream fall back to stderr and stdout. Since results may wait in a buffer, they are
 * flushed before the open-line flag is consulted.
 */
#include "terminal_output.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "box_chars.h"
#include "write_all.h"

namespace {

enum { TAB_WIDTH = 8 };

// One instance holds the state for both streams, because two descriptors on one terminal move the
// same cursor.
struct Terminal {
    bool routed;                // standard error is a terminal, written through here
    bool sharedOutput;          // standard output is that terminal too
    bool outputTerminal;        // standard output is a terminal
    bool utf8;                  // bytes 0x80 to 0xBF continue a character
    volatile sig_atomic_t open; // the last byte written was no line end
    volatile long lineEnds;     // written so far
    int column;
    FILE *error, *output; // the writer's streams, when routed
};

Terminal terminal;

// Follows the cursor over bytes written to the terminal.
void follow(const char *bytes, std::size_t length) {
    // A tab at column 3 goes to (3 / 8 + 1) * 8 = 8, and one at column 8 goes to 16. In UTF-8 the
    // two bytes C3 A9 count as one column, since A9 only continues the character. Other control
    // bytes leave the column alone, and a backspace stops at 0.
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n')
            terminal.lineEnds = terminal.lineEnds + 1;
        if (c == '\n' || c == '\r')
            terminal.column = 0;
        else if (c == '\t')
            terminal.column = (terminal.column / TAB_WIDTH + 1) * TAB_WIDTH;
        else if (c == '\b')
            terminal.column -= terminal.column > 0;
        else if (c >= 0x20 && !(terminal.utf8 && c >= 0x80 && c < 0xC0))
            ++terminal.column;
    }
    if (length > 0)
        terminal.open = bytes[length - 1] != '\n';
}

ssize_t writeToTerminal(int descriptor, const char *bytes, std::size_t length) {
    // After a failed write the column, line count and open flag keep their former values.
    if (!writeAll(descriptor, bytes, length))
        return -1;
    follow(bytes, length);
    return static_cast<ssize_t>(length);
}

ssize_t writeError(void *, const char *bytes, std::size_t length) {
    return writeToTerminal(STDERR_FILENO, bytes, length);
}

ssize_t writeOutput(void *, const char *bytes, std::size_t length) {
    return writeToTerminal(STDOUT_FILENO, bytes, length);
}

// Only the write callback is set, and the cookie is null because the callbacks work on the file's
// one Terminal.
FILE *writerStream(ssize_t (*write)(void *, const char *, std::size_t)) {
    cookie_io_functions_t functions = {};
    functions.write = write;
    return fopencookie(nullptr, "w", functions);
}

// The same terminal: both descriptors terminals of one device.
bool sameTerminal(int descriptor, int other) {
    struct stat first, second;
    // st_rdev identifies the terminal device itself, so two descriptors opened separately on it
    // still match.
    return isatty(descriptor) && isatty(other) && fstat(descriptor, &first) == 0 &&
           fstat(other, &second) == 0 && first.st_rdev == second.st_rdev;
}

// The prompt comes back on a line of its own.
void endOpenLine() {
    // Buffered results go out first, as they may open or end the line that is tested next.
    std::fflush(resultStream());
    if (terminal.open)
        writeToTerminal(STDERR_FILENO, "\n", 1);
}

} // namespace

void startTerminalOutput() {
    // Set before the early return, so that outputIsTerminal also answers when standard error is
    // redirected.
    terminal.outputTerminal = isatty(STDOUT_FILENO) == 1;
    if (terminal.routed || !isatty(STDERR_FILENO))
        return;
    FILE *error = writerStream(writeError);
    // When no stream can be made, routed stays false and the program goes on with the C library's
    // streams.
    if (!error)
        return;
    // Without a buffer, what is written here reaches follow at once and the cursor state stays
    // current.
    std::setvbuf(error, nullptr, _IONBF, 0);
    terminal.error = error;
    terminal.routed = true;
    terminal.utf8 = localeUsesUtf8();
    if (sameTerminal(STDOUT_FILENO, STDERR_FILENO)) {
        if (FILE *output = writerStream(writeOutput)) {
            // Line buffering can hold back an unfinished line, which follow does not see until a
            // flush.
            std::setvbuf(output, nullptr, _IOLBF, BUFSIZ);
            terminal.output = output;
            terminal.sharedOutput = true;
        }
    }
    std::atexit(endOpenLine);
}

FILE *errorStream() {
    return terminal.error ? terminal.error : stderr;
}

FILE *resultStream() {
    return terminal.output ? terminal.output : stdout;
}

bool errorIsTerminal() {
    return terminal.routed;
}

bool inBackground() {
    // Only the controlling terminal has a foreground process group.
    pid_t group = tcgetpgrp(STDERR_FILENO);
    // tcgetpgrp gives -1 when standard error is not the controlling terminal, and that counts as
    // not in the background.
    return terminal.routed && group >= 0 && group != getpgrp();
}

bool outputIsTerminal() {
    return terminal.outputTerminal;
}

bool outputSharesTheTerminal() {
    return terminal.sharedOutput;
}

long terminalLineEnds() {
    return terminal.lineEnds;
}

bool terminalLineOpen() {
    return terminal.routed && terminal.open;
}

int terminalColumn() {
    return terminal.column;
}

void startOwnLine() {
    if (!terminal.routed)
        return;
    std::fflush(resultStream());
    // Sent through the routed stream, so that the line end is counted and the column returns to 0.
    if (terminal.open)
        std::fputc('\n', errorStream());
}

void writeInPlace(const char *bytes, unsigned long length) {
    // Goes around both stdio and follow, so neither a stream's buffer nor the cursor state is
    // touched.
    if (terminal.routed)
        writeAll(STDERR_FILENO, bytes, length);
}

namespace {

bool resultsFailureSaid;

// The 0 says that the arguments come as a va_list, so the compiler checks the format string alone.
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
    // ferror keeps the memory of an earlier failed write, even when nothing is left to flush and
    // fflush succeeds.
    if (std::fflush(results) == 0 && !std::ferror(results))
        return true;
    if (!resultsFailureSaid) {
        resultsFailureSaid = true;
        // sayLine is used because reportLine would call flushResults again. EIO stands in when
        // errno is 0.
        sayLine("standard output: %s\n", std::strerror(errno ? errno : EIO));
    }
    return false;
}

void reportLine(const char *format, ...) {
    int error = errno; // the line may name it
    flushResults();
    // Flushing may have changed errno, which a %m in format would print.
    errno = error;
    va_list arguments;
    va_start(arguments, format);
    writeLine(format, arguments);
    va_end(arguments);
}
