/*
 * Locks a directory through its own descriptor, which stays open on success because closing it
 * would release the lock.
 */
#include "directory_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int held = -1; // the locked directory's descriptor, open until the program ends

} // namespace

bool lockDirectory(const char *directory, bool shared) {
    int handle = open(directory[0] ? directory : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    int taken;
    // A signal may interrupt the wait, which then starts again.
    while ((taken = flock(handle, shared ? LOCK_SH : LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (taken != 0) {
        // close may overwrite errno.
        int error = errno;
        close(handle);
        errno = error;
        return false;
    }
    held = handle;
    return true;
}
