// The console screen of the status display: standard error's terminal, on
// which numbers are written in place, at the cursor, without moving it. The
// cursor's place is known from what the program wrote (terminal_output.h),
// never asked of the terminal, and the terminal's modes are never changed.
// In-place writes are made only when the process is in the terminal's
// foreground process group and TERM names a terminal that terminfo knows
// (not "dumb"); after the program was stopped and continued they end.
// Without a usable terminal every call does nothing.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include <cstddef>

enum { CONSOLE_CONTROL_SIZE = 32 };

struct Console {
    bool usable;
    char saveCursor[CONSOLE_CONTROL_SIZE];
    char restoreCursor[CONSOLE_CONTROL_SIZE];
};

// Where the cursor stood when it was remembered, and what was last written
// there in place.
struct ConsolePosition {
    bool remembered;
    int column;        // counted from 0
    std::size_t shown; // characters last written there in place
};

// Starts the console for this run.
void openConsole(Console *console);

// Remembers where the cursor stands now.
void rememberCursor(Console *console, ConsolePosition *position);

// Writes count characters at the remembered position, where the cursor
// still stands, and leaves the cursor there: what would pass the row's last
// column (the window's width, read again after it changes) is left out, so
// that nothing wraps and the screen never scrolls.
void writeAtPosition(Console *console, const char *chars, std::size_t count,
                     ConsolePosition *position);

// The characters that fit from the cursor's column up to the row's last
// column, which is left free as for an in-place write; SIZE_MAX when the
// console is not usable, its width unknown.
std::size_t roomInRow(const Console *console);

// After text of written characters has been written at the position through
// standard error, blanks the columns of the last in-place write that it did
// not cover.
void blankAfter(Console *console, std::size_t written, ConsolePosition *position);

// From a signal's handler, as the program ends: a status line left open on
// the terminal is ended cleanly, what the last in-place write showed there
// (and the terminal's own echo of the key that sent the signal) blanked,
// then a line end.
void endConsoleLineOnSignal();

#endif
