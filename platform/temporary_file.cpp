/*
 * Keeps one path in static storage beside a flag, so that a signal handler can unlink the file
 * without allocating or asking anyone for its name. Making or remembering a file fills the path
 * and raises the flag; forgetting or removing it lowers the flag. A file renamed into place has to
 * be forgotten, or removal still goes by its old name.
 */
#include "temporary_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "console.h"

namespace {

enum { TEMPORARY_PATH_SIZE = 4096 };

struct Temporary {
    volatile sig_atomic_t made;
    char path[TEMPORARY_PATH_SIZE];
};

Temporary temporary;

// Restoring the default action and raising the signal again makes the program end by that signal,
// which its parent can then see.
void removeAndEnd(int signal) {
    if (temporary.made)
        unlink(temporary.path);
    endConsoleLineOnSignal();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

void catchEndingSignals() {
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        // std::signal returns the earlier handler, so a SIGHUP ignored under nohup is noticed here
        // and ignored again.
        if (std::signal(signal, removeAndEnd) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

void catchEndingSignalsForFiles() {
    catchEndingSignals();
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

int makeTemporaryFile(char *pattern, std::size_t size) {
    catchEndingSignalsForFiles();
    std::size_t length = strnlen(pattern, size);
    // A pattern with no terminator within size gives length == size and is refused too.
    if (length >= size || length >= sizeof temporary.path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(temporary.path, pattern, length + 1);
    // Remembered before it is made: a signal in between finds no such file.
    temporary.made = 1;
    int descriptor = mkostemp(temporary.path, O_CLOEXEC);
    if (descriptor < 0) {
        temporary.made = 0;
        return -1;
    }
    std::memcpy(pattern, temporary.path, length + 1);
    return descriptor;
}

bool rememberTemporaryFile(const char *path) {
    catchEndingSignalsForFiles();
    // Lowered while the path is rewritten, so that the handler never unlinks a half-copied name.
    temporary.made = 0;
    std::size_t length = strnlen(path, sizeof temporary.path);
    if (length == sizeof temporary.path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(temporary.path, path, length + 1);
    temporary.made = 1;
    return true;
}

void forgetTemporaryFile() {
    temporary.made = 0;
}

void removeTemporaryFile() {
    if (!temporary.made)
        return;
    unlink(temporary.path);
    temporary.made = 0;
}
