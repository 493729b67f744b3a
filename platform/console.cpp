#include "console.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "temporary_file.h"
#include "terminal_output.h"

namespace {

enum { CONSOLE_SEQUENCE_SIZE = 1024 };

// terminfo is loaded only for a display on a terminal: runs from scripts
// and cron never load it.
const char *const kTerminfoLibraries[] = {"libtinfo.so.6", "libncursesw.so.6", "libncurses.so.6"};

typedef int (*SetupTermCall)(const char *term, int descriptor, int *status);
typedef char *(*StringCapabilityCall)(const char *name);

// Set by SIGCONT: the program was stopped, and the screen may have changed.
volatile sig_atomic_t continued = 0;
// Set by SIGWINCH: the window's width is read again.
volatile sig_atomic_t resized = 0;
int windowWidth = 0;

void noteContinued(int) {
    continued = 1;
}

void noteResized(int) {
    resized = 1;
}

void onSignal(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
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

bool inForeground() {
    pid_t group = tcgetpgrp(STDERR_FILENO);
    return group >= 0 && group == getpgrp();
}

// Looks TERM up in terminfo for its save-cursor and restore-cursor
// controls, the VT100 ones where it has none.
bool knownTerminal(Console *console) {
    const char *name = std::getenv("TERM");
    if (!name || !*name || std::strcmp(name, "dumb") == 0)
        return false;
    void *library = nullptr;
    for (const char *candidate : kTerminfoLibraries) {
        if ((library = dlopen(candidate, RTLD_NOW | RTLD_LOCAL)))
            break;
    }
    if (!library)
        return false;
    auto setupTerm = reinterpret_cast<SetupTermCall>(dlsym(library, "setupterm"));
    auto stringCapability = reinterpret_cast<StringCapabilityCall>(dlsym(library, "tigetstr"));
    int status = 0;
    if (!setupTerm || !stringCapability || setupTerm(name, STDERR_FILENO, &status) != 0)
        return false;
    copyControl(console->saveCursor, stringCapability("sc"), "\0337");
    copyControl(console->restoreCursor, stringCapability("rc"), "\0338");
    return true;
}

int readWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

int currentWidth() {
    if (resized) {
        resized = 0;
        windowWidth = readWidth();
    }
    return windowWidth;
}

bool mayWrite(const Console *console, const ConsolePosition *position) {
    return console->usable && position->remembered && !continued && inForeground();
}

// The characters that fit between the position and the row's last column,
// which is left free: a terminal may wrap as soon as it is written.
std::size_t room(const ConsolePosition *position) {
    int width = currentWidth();
    if (width <= 0)
        return 0;
    int column = position->column % width;
    if (column == 0 && position->column > 0)
        return 0; // the cursor waits at a row's end: its place is not known
    return column + 1 < width ? static_cast<std::size_t>(width - 1 - column) : 0;
}

void append(char *sequence, std::size_t size, std::size_t *used, const char *bytes,
            std::size_t length) {
    if (*used + length > size)
        length = size - *used;
    std::memcpy(sequence + *used, bytes, length);
    *used += length;
}

// What a signal's handler writes to end the status line of the last
// in-place write: back to its place, blanks over it and the terminal's echo
// of the key (as ^C), a line end; made ready as each write is made, since a
// handler may build nothing.
struct SignalEnding {
    char bytes[CONSOLE_CONTROL_SIZE + CONSOLE_SEQUENCE_SIZE / 2 + 1];
    volatile std::size_t length;
    volatile long line; // the terminal's line it stands on, by its line ends
};

SignalEnding ending;

enum { KEY_ECHO_WIDTH = 2 }; // "^C"

void prepareEnding(const Console *console, const ConsolePosition *position) {
    std::size_t fits = room(position);
    std::size_t blanks = position->shown + KEY_ECHO_WIDTH;
    if (blanks > fits)
        blanks = fits;
    if (blanks > CONSOLE_SEQUENCE_SIZE / 2)
        blanks = CONSOLE_SEQUENCE_SIZE / 2;
    ending.length = 0;
    std::size_t used = 0;
    append(ending.bytes, sizeof ending.bytes, &used, console->restoreCursor,
           std::strlen(console->restoreCursor));
    std::memset(ending.bytes + used, ' ', blanks);
    used += blanks;
    ending.bytes[used++] = '\n';
    ending.line = terminalLineEnds();
    ending.length = used;
}

void writeUnderCursor(const Console *console, const char *chars, std::size_t count) {
    char sequence[CONSOLE_SEQUENCE_SIZE];
    std::size_t used = 0;
    append(sequence, sizeof sequence, &used, console->saveCursor, std::strlen(console->saveCursor));
    std::size_t limit = sizeof sequence - used - CONSOLE_CONTROL_SIZE;
    append(sequence, sizeof sequence, &used, chars, count < limit ? count : limit);
    append(sequence, sizeof sequence, &used, console->restoreCursor,
           std::strlen(console->restoreCursor));
    writeInPlace(sequence, used);
}

} // namespace

void openConsole(Console *console) {
    *console = Console{};
    continued = 0;
    if (!errorIsTerminal() || !inForeground() || !knownTerminal(console))
        return;
    windowWidth = readWidth();
    if (windowWidth <= 0)
        return;
    onSignal(SIGCONT, noteContinued);
    onSignal(SIGWINCH, noteResized);
    catchEndingSignals();
    console->usable = true;
}

void rememberCursor(Console *console, ConsolePosition *position) {
    *position = ConsolePosition{};
    position->remembered = console->usable && !continued;
    position->column = terminalColumn();
}

void writeAtPosition(Console *console, const char *chars, std::size_t count,
                     ConsolePosition *position) {
    if (!mayWrite(console, position))
        return;
    std::size_t fits = room(position);
    if (count > fits)
        count = fits;
    // What the last number showed beyond this one is blanked.
    char padded[CONSOLE_SEQUENCE_SIZE / 2];
    std::size_t shown = count > sizeof padded ? sizeof padded : count;
    std::memcpy(padded, chars, shown);
    std::size_t total = shown;
    while (total < position->shown && total < fits && total < sizeof padded)
        padded[total++] = ' ';
    if (total > 0)
        writeUnderCursor(console, padded, total);
    position->shown = shown;
    prepareEnding(console, position);
}

std::size_t roomInRow(const Console *console) {
    if (!console->usable)
        return SIZE_MAX;
    ConsolePosition here = {};
    here.column = terminalColumn();
    return room(&here);
}

void blankAfter(Console *console, std::size_t written, ConsolePosition *position) {
    if (!mayWrite(console, position) || position->shown <= written)
        return;
    std::size_t fits = room(position);
    std::size_t blanks = position->shown - written;
    if (written >= fits)
        return;
    if (blanks > fits - written)
        blanks = fits - written;
    char spaces[CONSOLE_SEQUENCE_SIZE / 2];
    if (blanks > sizeof spaces)
        blanks = sizeof spaces;
    std::memset(spaces, ' ', blanks);
    writeUnderCursor(console, spaces, blanks);
    position->shown = written;
}

void endConsoleLineOnSignal() {
    if (!terminalLineOpen())
        return;
    std::size_t length = ending.length;
    if (length > 0 && ending.line == terminalLineEnds())
        writeInPlace(ending.bytes, length);
    else
        writeInPlace("\n", 1);
}
