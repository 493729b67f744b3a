// The one named temporary file a program may have at a time (a file made
// beside the one it will replace, or become), removed by a signal that
// ends the program, so that none is left behind.
#ifndef PLATFORM_TEMPORARY_FILE_H
#define PLATFORM_TEMPORARY_FILE_H

#include <cstddef>

// From now on a signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE; one the program was started with ignored stays
// ignored) removes the temporary file first, and ends a status line left
// open on the terminal.
void catchEndingSignals();

// The same, and a file grown past its limit is a failed write, like a full
// disk, rather than the end: for a program that writes files.
void catchEndingSignalsForFiles();

// Makes the temporary file from pattern (size bytes, ending in "XXXXXX"),
// as mkostemp does, the name made written back into pattern. Returns its
// descriptor, or -1 with errno set.
int makeTemporaryFile(char *pattern, std::size_t size);

// Takes the file that is about to be made at path as the temporary file:
// from now on a signal that ends the program removes it. False, errno
// ENAMETOOLONG, for a path longer than a path can be.
bool rememberTemporaryFile(const char *path);

// The temporary file has its place under another name, or was never made:
// no signal removes it any more.
void forgetTemporaryFile();

// Removes the temporary file, if there is one.
void removeTemporaryFile();

#endif
