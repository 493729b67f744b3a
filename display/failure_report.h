// The lines a run writes to standard error, failures in the perror form
// among them, each written one way: the results written to standard output
// so far go first (flushed, so that on one pipe, as under cron, each line
// stands after the results before it, and a write of theirs that failed is
// said then, once, before the line), and the line begins on a line of its
// own, after a status line left open.
#ifndef DISPLAY_FAILURE_REPORT_H
#define DISPLAY_FAILURE_REPORT_H

// Writes the line that format makes (its line end included) to standard
// error.
void reportLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Writes what perror(3) writes for name and errno: "name: system text" and a
// line end, or the system text alone for an empty name.
void reportFileError(const char *name);

// Writes "name: text" and a line end (text alone for an empty name), text
// being the failure as a library (the archive reader) words it.
void reportLibraryError(const char *name, const char *text);

// Writes "path: Not a regular file" and a line end.
void reportNotRegularFile(const char *path);

// Ends the program with status after "name: Cannot allocate memory".
[[noreturn]] void endOutOfMemory(const char *name, int status);

// Flushes the results written to standard output. True when all of them got
// there; otherwise "standard output: <why>" is said, the first time only.
bool flushResults();

#endif
