// The file of the loaded library, as the dynamic loader knows it.
#ifndef PLATFORM_MODULE_NAME_H
#define PLATFORM_MODULE_NAME_H

#include <cstddef>

// Returns true when the loader names the file that holds this library;
// otherwise stores an error code and returns false.
bool queryModuleName(unsigned long *error);

// Writes message straight to standard output, unbuffered.
void writeModuleMessage(const char *message, std::size_t length);

#endif
