// The directory a file's path names it in, and the directory's own flush,
// which makes a name just given to a file last through a crash.
#ifndef PLATFORM_FILE_DIRECTORY_H
#define PLATFORM_FILE_DIRECTORY_H

#include <cstddef>

// Writes the directory part of path ("fido/" of "fido/nodelist.359"), or
// "." when it has none, into directory (size bytes, at least 2).
void directoryOf(const char *path, char *directory, std::size_t size);

// Flushes the directory that holds path to the disk; a failure changes
// nothing that can be mended and is let be.
void syncDirectoryOf(const char *path);

#endif
