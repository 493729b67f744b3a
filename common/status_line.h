// The status display on standard error and its in-place numbers on the
// console, with NOISYMODE deciding whether any of it is written.
#ifndef COMMON_STATUS_LINE_H
#define COMMON_STATUS_LINE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "console.h"

// Starts the status display of a run: the console for the in-place numbers
// when NOISYMODE is on, and, when standard error is a terminal, a line end
// written as the program ends if the status line was left open.
void startStatusLine();

// Writes text to standard error when NOISYMODE is on. The status texts never
// end their line.
void statusText(const char *text);

// The status texts with a name or a number in them.
void statusNodelistName(const char *displayName);     // " >>> NAME <<<"
void statusHunt(const char *keyword, int32_t number); // "  Hunting for Host 270: "

// Remembers where the cursor stands, for showInPlace.
void rememberStatusPosition(ConsolePosition *position);

// Writes count characters at position on the console when NOISYMODE is on.
void showInPlace(const char *chars, std::size_t count, const ConsolePosition *position);

// True while the status line is open on a terminal: its last character was
// no line end.
bool statusLineOpen();

// True when standard output is standard error's terminal.
bool resultsShareTheTerminal();

// Something else ended the status line on the terminal: a message of its
// own, or results on a standard output that is the same terminal.
void statusLineEnded();

// A result stream's last character was last: when the stream is the same
// terminal as standard error, it decides whether the line is left open.
void noteTerminalOutput(FILE *stream, char last);

#endif
