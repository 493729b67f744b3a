#include "made_list.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure_report.h"
#include "text_scan.h"
#include "write_all.h"

namespace {

enum { MADE_AT_ONCE = 2 }; // the list read while the next is made, in a dry run

// The files being made, for a signal that ends the program.
struct Making {
    volatile sig_atomic_t used;
    char path[KELVRA_PATH_MAX];
};

Making making[MADE_AT_ONCE];

void removeAndEnd(int signal) {
    for (Making &slot : making) {
        if (slot.used)
            unlink(slot.path);
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void catchEndingSignals() {
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(signal, removeAndEnd);
    // A file grown past its limit is a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool writeMade(void *context, const char *bytes, std::size_t length) {
    return writeAll(static_cast<MadeList *>(context)->descriptor, bytes, length);
}

Making *slotOf(const MadeList *made) {
    for (Making &slot : making) {
        if (slot.used && std::strcmp(slot.path, made->path) == 0)
            return &slot;
    }
    return nullptr;
}

void directoryOf(const char *path, char (&directory)[KELVRA_PATH_MAX]) {
    std::size_t length = static_cast<std::size_t>(lastPathComponent(path) - path);
    std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(length), path);
    if (!directory[0])
        std::snprintf(directory, sizeof directory, ".");
}

// Moves from to path unless path exists: the list that appeared meanwhile
// is never replaced.
bool moveIntoPlace(const char *from, const char *path) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that: a link, then the made file's own name goes.
    if (link(from, path) != 0)
        return false;
    unlink(from);
    return true;
}

} // namespace

bool startMadeList(MadeList *made, const char *directory) {
    catchEndingSignals();
    made->descriptor = -1;
    made->output = DiffOutput{writeMade, made};
    Making *slot = nullptr;
    for (Making &free : making) {
        if (!free.used && !slot)
            slot = &free;
    }
    if (!slot || !joinTexts(slot->path, sizeof slot->path, directory, ".kelvra-update.XXXXXX")) {
        errno = ENAMETOOLONG;
        reportFileError(directory[0] ? directory : ".");
        return false;
    }
    slot->used = 1;
    made->descriptor = mkstemp(slot->path);
    if (made->descriptor < 0) {
        slot->used = 0;
        reportFileError(directory[0] ? directory : ".");
        return false;
    }
    joinTexts(made->path, sizeof made->path, slot->path, "");
    fchmod(made->descriptor, 0644);
    return true;
}

bool keepMadeList(MadeList *made, const char *path) {
    bool kept = fsync(made->descriptor) == 0;
    kept = close(made->descriptor) == 0 && kept;
    made->descriptor = -1;
    kept = kept && moveIntoPlace(made->path, path);
    if (!kept) {
        int error = errno;
        dropMadeList(made);
        errno = error;
        reportFileError(path);
        return false;
    }
    if (Making *slot = slotOf(made))
        slot->used = 0;
    char directory[KELVRA_PATH_MAX];
    directoryOf(path, directory);
    int handle = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
    return true;
}

void dropMadeList(MadeList *made) {
    if (made->descriptor >= 0)
        close(made->descriptor);
    made->descriptor = -1;
    if (Making *slot = slotOf(made)) {
        unlink(slot->path);
        slot->used = 0;
    }
}
