// Failure lines in the perror form, each written as every line on
// standard error is (reportLine, terminal_output.h).
#ifndef DISPLAY_FAILURE_REPORT_H
#define DISPLAY_FAILURE_REPORT_H

#include "terminal_output.h" // reportLine, flushResults

// Writes what perror(3) writes for name and errno: "name: system text" and a
// line end, or the system text alone for an empty name.
void reportFileError(const char *name);

// Writes "name: text" and a line end (text alone for an empty name), text
// being the failure as a library (the archive reader) words it.
void reportLibraryError(const char *name, const char *text);

// Writes "path: Not a regular file" and a line end.
void reportNotRegularFile(const char *path);

// Writes "name: Cannot allocate memory" and a line end; errno is ENOMEM.
void reportNoMemory(const char *name);

// Ends the program with status after "name: Cannot allocate memory".
[[noreturn]] void endOutOfMemory(const char *name, int status);

#endif
