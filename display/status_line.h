// The status display on standard error and its in-place numbers on the
// console: written only when standard error is a terminal and NOISYMODE is
// on.
#ifndef DISPLAY_STATUS_LINE_H
#define DISPLAY_STATUS_LINE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "console.h"

// True when the display is written: NOISYMODE is on and standard error is a
// terminal, and the process is no background job of it.
bool displayShown();

// Starts the status display of a run: the console for the in-place numbers.
void startStatusLine();

// Writes text to standard error when the display is shown. The status texts
// never end their line.
void statusText(const char *text);

// From now on the status texts are cut at the row's end, as in-place writes
// are, so that a status line that runs on (a search over several lists)
// never wraps.
void cutStatusAtRowEnd();

// The status texts with a name or a number in them.
void statusNodelistName(const char *displayName);     // " >>> NAME <<<"
void statusHunt(const char *keyword, int32_t number); // "  Hunting for Host 270: "

// A hunt's outcome, "Fnd!" or "NtFnd", written over the number shown at
// position: the number's columns that it does not cover are blanked.
void statusMark(const char *mark, ConsolePosition *position);

// Remembers where the cursor stands, for showInPlace.
void rememberStatusPosition(ConsolePosition *position);

// Writes count characters at position on the console when the display is
// shown.
void showInPlace(const char *chars, std::size_t count, ConsolePosition *position);

#endif
