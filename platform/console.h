// The console screen of the status display: the controlling terminal, never
// standard output or standard error. Without a usable terminal every call
// does nothing.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include <cstddef>

struct ConsolePosition {
    bool remembered;
};

// Remembers where the terminal's cursor stands now.
void readCursorPosition(ConsolePosition *position);

// Writes count characters at the remembered position; the cursor is left
// where it was remembered.
void writeCharsAt(const char *chars, std::size_t count, const ConsolePosition *position);

#endif
