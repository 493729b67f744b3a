#include "made_list.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure_report.h"
#include "file_directory.h"
#include "temporary_file.h"
#include "terminal_output.h"
#include "text_scan.h"
#include "write_all.h"

namespace {

// The hidden name of a list being made where no file can be made without
// one; the older form had a "." where the "-" stands.
const char kHiddenName[] = ".kelvra-update-XXXXXX";
const char kHiddenStem[] = ".kelvra-update";
const char kOwnDescriptors[] = "/proc/self/fd";

enum {
    RANDOM_PART = 6, // the XXXXXX
    STALE_SECONDS = 24 * 60 * 60,
    DESCRIPTOR_PATH_SIZE = 64,
};

// An unnamed file of directory, where the file system makes one and the
// process can link it through its own descriptors.
int openUnnamed(const char *directory) {
    if (access(kOwnDescriptors, X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(directory[0] ? directory : ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool openNamed(MadeList *made, const char *directory) {
    if (!joinTexts(made->temporary, sizeof made->temporary, directory, kHiddenName)) {
        errno = ENAMETOOLONG;
        return false;
    }
    made->descriptor = makeTemporaryFile(made->temporary, sizeof made->temporary);
    made->named = made->descriptor >= 0;
    return made->named;
}

// Moves the named file to path unless path exists: the list that appeared
// meanwhile is never replaced.
bool moveNamedIntoPlace(const char *from, const char *path) {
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

// Gives the unnamed file its name; a link never replaces a file.
bool linkUnnamed(int descriptor, const char *path) {
    char own[DESCRIPTOR_PATH_SIZE];
    std::snprintf(own, sizeof own, "%s/%d", kOwnDescriptors, descriptor);
    return linkat(AT_FDCWD, own, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

// A file that a run left under the hidden name: ".kelvra-update", "-" or
// ".", and the random part.
bool isHiddenName(const char *name) {
    std::size_t stem = sizeof kHiddenStem - 1;
    return std::strncmp(name, kHiddenStem, stem) == 0 && (name[stem] == '-' || name[stem] == '.') &&
           std::strlen(name + stem + 1) == RANDOM_PART;
}

void removeIfStale(const char *directory, const char *name, time_t now) {
    char path[KELVRA_PATH_MAX];
    struct stat status;
    if (!isHiddenName(name) || !joinTexts(path, sizeof path, directory, name) ||
        lstat(path, &status) != 0 || !S_ISREG(status.st_mode) ||
        now - status.st_mtime < STALE_SECONDS)
        return;
    if (unlink(path) != 0) {
        reportFileError(path);
        return;
    }
    startOwnLine();
    std::fprintf(errorStream(), "%s: removed, left unfinished by an earlier run\n", path);
}

} // namespace

bool startMadeList(MadeList *made, const char *directory) {
    catchEndingSignals();
    *made = MadeList{};
    made->descriptor = openUnnamed(directory);
    if (made->descriptor >= 0)
        return true;
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return false;
    return openNamed(made, directory);
}

bool writeMadeList(MadeList *made, const char *bytes, std::size_t length) {
    return writeAll(made->descriptor, bytes, length);
}

bool keepMadeList(MadeList *made, const char *path, mode_t mode) {
    bool kept = fchmod(made->descriptor, mode) == 0 && fsync(made->descriptor) == 0 &&
                (made->named ? moveNamedIntoPlace(made->temporary, path)
                             : linkUnnamed(made->descriptor, path));
    if (!kept) {
        int error = errno;
        dropMadeList(made);
        errno = error;
        return false;
    }
    close(made->descriptor);
    made->descriptor = -1;
    keepTemporaryFile();
    syncDirectoryOf(path);
    return true;
}

void dropMadeList(MadeList *made) {
    if (made->descriptor >= 0)
        close(made->descriptor);
    made->descriptor = -1;
    if (made->named)
        removeTemporaryFile();
    made->named = false;
}

void removeStaleMadeLists(const char *directory) {
    DIR *names = opendir(directory[0] ? directory : ".");
    if (!names)
        return; // the scan of the lists reports a directory that cannot be read
    time_t now = std::time(nullptr);
    while (const dirent *entry = readdir(names))
        removeIfStale(directory, entry->d_name, now);
    closedir(names);
}
