/*
 * Holds a directory for one run through an flock on the directory's own descriptor. lockDirectory
 * opens it, and takeLock asks for the lock without blocking, sleeping between tries until it is
 * granted, an error comes or the wait runs out. On success the caller gets the open descriptor.
 */
#include "directory_lock.h"
#include "failure_report.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "terminal_output.h"

namespace {

enum {
    LOCK_WAIT_SECONDS = 180,
    LOCK_TRY_MILLISECONDS = 200,
};

// Read from the monotonic clock, so that setting the system's time neither cuts the wait short nor
// stretches it.
double secondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void waitAWhile() {
    timespec step = {0, LOCK_TRY_MILLISECONDS * 1000L * 1000L};
    nanosleep(&step, nullptr);
}

// Takes the lock, trying again while another run holds it, up to the
// time a run may wait.
LockTaken takeLock(int handle, bool shared, const char *shown) {
    const int how = (shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    double deadline = secondsNow() + static_cast<double>(LOCK_WAIT_SECONDS);
    bool said = false;
    for (;;) {
        if (flock(handle, how) == 0)
            return LOCK_TAKEN;
        // EWOULDBLOCK means another holder, EINTR a signal during the call: both lead to another
        // try.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LOCK_FAILED;
        if (secondsNow() >= deadline) {
            reportLine("%s: another run holds the directory\n", shown);
            return LOCK_HELD_ELSEWHERE;
        }
        if (!said && errorIsTerminal() && !inBackground()) {
            reportLine("%s: waiting for another run to end\n", shown);
            said = true;
        }
        waitAWhile();
    }
}

} // namespace

LockTaken lockDirectory(const char *directory, bool shared, int *held) {
    const char *shown = directory[0] ? directory : ".";
    int handle = open(shown, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return LOCK_FAILED;
    LockTaken taken = takeLock(handle, shared, shown);
    if (taken != LOCK_TAKEN) {
        // close may change errno, which tells the caller why LOCK_FAILED came.
        int error = errno;
        close(handle);
        errno = error;
        return taken;
    }
    *held = handle;
    return LOCK_TAKEN;
}
