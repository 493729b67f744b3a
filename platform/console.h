// The console screen of the status display: the controlling terminal, never
// standard output or standard error. The in-place writes are made only when
// standard error is that same terminal and the process is in its foreground
// process group; without a usable terminal every call does nothing.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include <cstddef>

enum { CONSOLE_CONTROL_SIZE = 32 };

struct Console {
    int descriptor;                // -1: no in-place writes
    bool queryTimedOut;            // the terminal gave no position once: not asked again
    int screenRows, screenColumns; // the screen's size
    char saveCursor[CONSOLE_CONTROL_SIZE];
    char restoreCursor[CONSOLE_CONTROL_SIZE];
};

struct ConsolePosition {
    bool remembered;
    int row, column; // from 0
};

// Milliseconds that the terminal has to answer a position query.
enum { CONSOLE_QUERY_MILLISECONDS = 250 };

// Starts the console for this run: the controlling terminal when it may be
// written in place (see above) and TERM names a terminal that terminfo
// knows; otherwise a console that writes nothing.
void openConsole(Console *console);

// Remembers where the cursor stands now, from the terminal's own report.
// Typed-ahead input is left for the program's reader: with input pending no
// query is made, and nothing is remembered.
void rememberCursor(Console *console, ConsolePosition *position);

// Writes count characters at the remembered position as the console did:
// what passes a row's last column goes on at the start of the next row,
// nothing goes past the screen's last row, the screen never scrolls and the
// cursor is left where it stands. After the program was stopped and
// continued the position no longer holds, and nothing is written.
void writeAtPosition(Console *console, const char *chars, std::size_t count,
                     const ConsolePosition *position);

void closeConsole(Console *console);

// True when descriptor is this process's controlling terminal.
bool isControllingTerminal(int descriptor);

// True when descriptor and other are the same terminal.
bool isSameTerminal(int descriptor, int other);

#endif
