#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "text_scan.h"
#include "write_all.h"

namespace {

enum {
    CONSOLE_REPLY_SIZE = 64,      // "ESC [ row ; column R" and typed-ahead bytes
    CONSOLE_SEQUENCE_SIZE = 1024, // the controls and characters of one write
};

// Set by SIGCONT: the program was stopped, and the screen may have changed.
volatile sig_atomic_t continued = 0;

void noteContinued(int) {
    continued = 1;
}

bool usableCapability(const char *capability) {
    // terminfo answers (char *)-1 for a name that is no string capability.
    return capability && reinterpret_cast<intptr_t>(capability) != -1;
}

// Copies a terminfo string without its "$<...>" padding.
void copyControl(char (&target)[CONSOLE_CONTROL_SIZE], const char *capability,
                 const char *fallback) {
    const char *source = usableCapability(capability) ? capability : fallback;
    std::size_t used = 0;
    for (const char *p = source; *p && used + 1 < CONSOLE_CONTROL_SIZE; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            if (const char *close = std::strchr(p, '>')) {
                p = close;
                continue;
            }
        }
        target[used++] = *p;
    }
    target[used] = '\0';
}

bool inForeground(int descriptor) {
    pid_t group = tcgetpgrp(descriptor);
    return group >= 0 && group == getpgrp();
}

bool knownTerminal(int descriptor) {
    const char *name = std::getenv("TERM");
    if (!name || !*name || std::strcmp(name, "dumb") == 0)
        return false;
    int status = 0;
    return setupterm(name, descriptor, &status) == OK;
}

bool readScreenSize(int descriptor, Console *console) {
    winsize size{};
    if (ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return false;
    console->screenRows = size.ws_row;
    console->screenColumns = size.ws_col;
    return true;
}

long millisecondsSince(const timespec &start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Reads the answer to "ESC [ 6 n" up to its "R", within the time limit.
// Returns the bytes read; 0 when the limit passed first.
std::size_t readReport(int descriptor, char *reply, std::size_t size) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::size_t used = 0;
    while (used + 1 < size) {
        long left = CONSOLE_QUERY_MILLISECONDS - millisecondsSince(start);
        pollfd ready = {descriptor, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0)
            return 0;
        ssize_t count = read(descriptor, reply + used, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return 0;
        if (reply[used++] == 'R')
            break;
    }
    reply[used] = '\0';
    return used;
}

// Finds "ESC [ row ; column R" at the end of reply. Bytes before it were
// typed ahead and are handed back to the terminal's input where it allows.
bool parseReport(int descriptor, const char *reply, std::size_t length, ConsolePosition *position) {
    const char *start = nullptr;
    for (const char *p = reply; p + 1 < reply + length; ++p) {
        if (p[0] == '\033' && p[1] == '[')
            start = p;
    }
    if (!start)
        return false;
    for (const char *p = reply; p < start; ++p)
        ioctl(descriptor, TIOCSTI, p);
    int32_t row = 0, column = 0;
    const char *at = start + 2;
    if (!isAsciiDigit(*at) || !scanDecimal(&at, &row) || *at++ != ';' || !isAsciiDigit(*at) ||
        !scanDecimal(&at, &column) || *at != 'R' || row < 1 || column < 1)
        return false;
    position->row = row - 1;
    position->column = column - 1;
    return true;
}

bool queryPosition(Console *console, ConsolePosition *position) {
    int descriptor = console->descriptor;
    int pending = 0;
    if (ioctl(descriptor, FIONREAD, &pending) != 0 || pending > 0)
        return false;
    termios saved;
    if (tcgetattr(descriptor, &saved) != 0)
        return false;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (tcsetattr(descriptor, TCSANOW, &quiet) != 0)
        return false;
    char reply[CONSOLE_REPLY_SIZE];
    std::size_t length = 0;
    if (writeAll(descriptor, "\033[6n", 4))
        length = readReport(descriptor, reply, sizeof reply);
    tcsetattr(descriptor, TCSANOW, &saved);
    if (length == 0) {
        console->queryTimedOut = true;
        return false;
    }
    return parseReport(descriptor, reply, length, position);
}

void appendControl(char *sequence, std::size_t size, std::size_t *used, const char *control) {
    std::size_t length = strnlen(control, size);
    if (*used + length > size)
        length = size - *used;
    std::memcpy(sequence + *used, control, length);
    *used += length;
}

void appendMove(char *sequence, std::size_t size, std::size_t *used, int row, int column) {
    char move[CONSOLE_CONTROL_SIZE];
    std::snprintf(move, sizeof move, "\033[%d;%dH", row + 1, column + 1);
    appendControl(sequence, size, used, move);
}

} // namespace

void openConsole(Console *console) {
    *console = Console{};
    console->descriptor = -1;
    continued = 0;
    if (!isatty(STDERR_FILENO))
        return;
    int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (!isControllingTerminal(STDERR_FILENO) || !inForeground(descriptor) ||
        !knownTerminal(descriptor) || !readScreenSize(descriptor, console)) {
        close(descriptor);
        return;
    }
    copyControl(console->saveCursor, tigetstr(const_cast<char *>("sc")), "\0337");
    copyControl(console->restoreCursor, tigetstr(const_cast<char *>("rc")), "\0338");
    struct sigaction action = {};
    action.sa_handler = noteContinued;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &action, nullptr);
    console->descriptor = descriptor;
}

void rememberCursor(Console *console, ConsolePosition *position) {
    *position = ConsolePosition{};
    if (console->descriptor < 0 || continued || console->queryTimedOut ||
        !inForeground(console->descriptor))
        return;
    position->remembered = queryPosition(console, position) &&
                           position->row < console->screenRows &&
                           position->column < console->screenColumns;
}

void writeAtPosition(Console *console, const char *chars, std::size_t count,
                     const ConsolePosition *position) {
    if (!position->remembered || console->descriptor < 0 || continued ||
        !inForeground(console->descriptor))
        return;
    char sequence[CONSOLE_SEQUENCE_SIZE];
    std::size_t used = 0;
    appendControl(sequence, sizeof sequence, &used, console->saveCursor);
    int row = position->row;
    int column = position->column;
    while (count > 0 && row < console->screenRows) {
        std::size_t room = static_cast<std::size_t>(console->screenColumns - column);
        std::size_t piece = count < room ? count : room;
        if (used + piece + std::size_t{2} * CONSOLE_CONTROL_SIZE > sizeof sequence)
            break;
        appendMove(sequence, sizeof sequence, &used, row, column);
        std::memcpy(sequence + used, chars, piece);
        used += piece;
        chars += piece;
        count -= piece;
        ++row;
        column = 0;
    }
    appendControl(sequence, sizeof sequence, &used, console->restoreCursor);
    writeAll(console->descriptor, sequence, used);
}

void closeConsole(Console *console) {
    if (console->descriptor >= 0)
        close(console->descriptor);
    console->descriptor = -1;
}

bool isControllingTerminal(int descriptor) {
    // The session of a terminal can be asked only of the caller's own.
    pid_t session = tcgetsid(descriptor);
    return session >= 0 && session == getsid(0);
}

bool isSameTerminal(int descriptor, int other) {
    struct stat first, second;
    return isatty(descriptor) && isatty(other) && fstat(descriptor, &first) == 0 &&
           fstat(other, &second) == 0 && first.st_rdev == second.st_rdev;
}
