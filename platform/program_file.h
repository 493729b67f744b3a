// Where the running program's own file lies, so that what is installed
// beside it (its data) is found under any prefix.
#ifndef PLATFORM_PROGRAM_FILE_H
#define PLATFORM_PROGRAM_FILE_H

#include <cstddef>

// Writes the directory of the running program's file, followed by "/" and
// relative, into path (size bytes). Returns false when it is not known or
// does not fit.
bool besideProgram(const char *relative, char *path, std::size_t size);

#endif
