// Reading a file's bytes at an offset, without moving its offset (another
// reader of the file may read from it), as far as the file holds them.
#ifndef PLATFORM_READ_AT_H
#define PLATFORM_READ_AT_H

#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

// Reads up to length bytes at offset, going on after short reads; returns
// how many there were (fewer at the file's end or a failure).
inline std::size_t readAtMost(int descriptor, off_t offset, void *bytes, std::size_t length) {
    unsigned char *to = static_cast<unsigned char *>(bytes);
    std::size_t got = 0;
    while (got < length) {
        ssize_t count = pread(descriptor, to + got, length - got, offset + static_cast<off_t>(got));
        if (count <= 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}

#endif
