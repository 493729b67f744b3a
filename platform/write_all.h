#ifndef PLATFORM_WRITE_ALL_H
#define PLATFORM_WRITE_ALL_H

#include <cstddef>

// Writes all of data to descriptor, going on after interruptions and short
// writes. Returns false, errno set, when a write fails.
bool writeAll(int descriptor, const char *data, std::size_t length);

#endif
