// Everything the program writes to standard error's terminal passes one
// writer of ours: the display and the failure lines on standard error, and
// the results when standard output is that terminal too. The writer counts
// the cursor's column from what it writes (characters, a tab to the next
// multiple of 8, a line end to column 0) and keeps the last byte, so that
// the display never needs to ask the terminal where its cursor stands.
// The C library's own stdout and stderr are never replaced: the program
// writes to the streams that errorStream() and resultStream() give. Without
// a terminal on standard error they are the C library's own, and every
// answer is that of no terminal.
#ifndef PLATFORM_TERMINAL_OUTPUT_H
#define PLATFORM_TERMINAL_OUTPUT_H

#include <cstdio>

// Decides where the streams go: standard error, and standard output when it
// is the same terminal, through the writer when standard error is a
// terminal; at the program's end a line left open there is ended. Called
// once, before anything is written.
void startTerminalOutput();

// Where failure lines and the display go: unbuffered, as standard error.
FILE *errorStream();

// Where the results for standard output go: line by line when standard
// output is a terminal.
FILE *resultStream();

// True when standard error is a terminal: the display may be written.
bool errorIsTerminal();

// True when standard error is the controlling terminal and the process is
// not in its foreground process group: a background job.
bool inBackground();

// True when standard output is a terminal (standard error's or another).
bool outputIsTerminal();

// True when standard output is standard error's terminal.
bool outputSharesTheTerminal();

// The cursor's column, counted from 0 since the last line end.
int terminalColumn();

// The line ends written to the terminal so far, and whether its line is
// open (the last byte written there was no line end): read by a signal's
// handler too.
long terminalLineEnds();
bool terminalLineOpen();

// Writes a line end to standard error when the terminal's line is open, so
// that what follows (an error message) begins on a line of its own.
void startOwnLine();

// Writes a line of the run to standard error (a failure, or what a step
// did), the one way every such line is written: the results written to
// standard output so far go first (flushed, so that on one pipe, as under
// cron, each line stands after the results before it, and a write of
// theirs that failed is said then, once, before it), and the line begins on
// a line of its own, after a status line left open. format makes the line,
// its line end included.
void reportLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Flushes the results written to standard output. True when all of them got
// there; otherwise "standard output: <why>" is said, the first time only.
bool flushResults();

// Writes bytes that do not move the cursor (a save-cursor, characters, a
// restore-cursor) straight to the terminal, leaving the count alone; also
// what a signal's handler writes as the program ends (async-signal-safe).
void writeInPlace(const char *bytes, unsigned long length);

#endif
