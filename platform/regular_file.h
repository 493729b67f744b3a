// Opening a file that must be a regular one, without blocking on a FIFO or a
// device that stands in its place.
#ifndef PLATFORM_REGULAR_FILE_H
#define PLATFORM_REGULAR_FILE_H

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

enum RegularFileOpen {
    REGULAR_FILE_OPENED,
    REGULAR_FILE_FAILED, // errno set; EISDIR for a directory
    REGULAR_FILE_OTHER,  // a FIFO, a device or a socket
};

// Opens path for reading and returns its descriptor, or -1 (why in *result).
inline int openRegularFile(const char *path, RegularFileOpen *result) {
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    *result = REGULAR_FILE_FAILED;
    if (descriptor < 0)
        return -1;
    struct stat status;
    if (fstat(descriptor, &status) != 0)
        *result = REGULAR_FILE_FAILED;
    else if (S_ISDIR(status.st_mode))
        *result = (errno = EISDIR, REGULAR_FILE_FAILED);
    else if (!S_ISREG(status.st_mode))
        *result = REGULAR_FILE_OTHER;
    else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0)
        *result = REGULAR_FILE_OPENED;
    if (*result == REGULAR_FILE_OPENED)
        return descriptor;
    int saved = errno;
    close(descriptor);
    errno = saved;
    return -1;
}

#endif
