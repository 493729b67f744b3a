// The perror form in which both programs report a failure of the system.
#ifndef DISPLAY_FAILURE_REPORT_H
#define DISPLAY_FAILURE_REPORT_H

// Writes what perror(3) writes for name and errno to standard error: "name:
// system text" and a line end, or the system text alone for an empty name.
void reportFileError(const char *name);

// Writes "name: text" and a line end to standard error (text alone for an
// empty name), text being the failure as a library (the archive reader)
// words it.
void reportLibraryError(const char *name, const char *text);

// Writes "path: Not a regular file" and a line end to standard error.
void reportNotRegularFile(const char *path);

// Ends the program with status after "name: Cannot allocate memory".
[[noreturn]] void endOutOfMemory(const char *name, int status);

#endif
