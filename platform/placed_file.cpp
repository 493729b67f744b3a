#include "placed_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_directory.h"
#include "read_at.h"
#include "temporary_file.h"
#include "terminal_output.h"
#include "text_scan.h"
#include "write_all.h"

namespace {

const char kHiddenStem[] = ".kelvra-";
// The names runs of before used, whose files carry no lock: ".kelvra-update"
// and "-" or ".", then the random part.
const char kEarlierStem[] = ".kelvra-update";
const char kOwnDescriptors[] = "/proc/self/fd";
const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

enum {
    RANDOM_PART = 6,
    NAME_TRIES = 64,
    EARLIER_STALE_SECONDS = 24 * 60 * 60,
    DESCRIPTOR_PATH_SIZE = 64,
    COMPARE_PIECE = 64 * 1024,
    NEW_FILE_MODE = 0644,
    MAX_STALE_REMOVED = 64,
    PERMISSION_BITS = 07777,
};

const char *directoryOrCurrent(const char *directory) {
    return directory[0] ? directory : ".";
}

// The path of the hidden name in file's directory, its random part made
// anew.
bool makeHiddenPath(const PlacedFile *file, char (&path)[PLACED_PATH_SIZE]) {
    unsigned char random[RANDOM_PART];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return false;
    char part[RANDOM_PART + 1];
    for (std::size_t i = 0; i < RANDOM_PART; ++i)
        part[i] = kNameLetters[random[i] % (sizeof kNameLetters - 1)];
    part[RANDOM_PART] = '\0';
    if (!joinTexts(path, sizeof path, file->directory, kHiddenStem, part)) {
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

// A file without a name in the directory, where the file system makes one
// and the process can name it through its own descriptors.
int openUnnamed(const char *directory) {
    if (access(kOwnDescriptors, X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(directoryOrCurrent(directory), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

bool openNamed(PlacedFile *file) {
    if (!joinTexts(file->hidden, sizeof file->hidden, file->directory, kHiddenStem, "XXXXXX")) {
        errno = ENAMETOOLONG;
        return false;
    }
    file->descriptor = makeTemporaryFile(file->hidden, sizeof file->hidden);
    file->named = file->descriptor >= 0;
    return file->named;
}

// Gives the file without a name the name path; a link never replaces a file.
bool linkUnnamed(int descriptor, const char *path) {
    char own[DESCRIPTOR_PATH_SIZE];
    std::snprintf(own, sizeof own, "%s/%d", kOwnDescriptors, descriptor);
    return linkat(AT_FDCWD, own, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

// Gives the file without a name a hidden name of ours, which a signal that
// ends the program removes.
bool linkUnderHiddenName(PlacedFile *file) {
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        if (!makeHiddenPath(file, file->hidden) || !rememberTemporaryFile(file->hidden))
            return false;
        if (linkUnnamed(file->descriptor, file->hidden)) {
            file->named = true;
            return true;
        }
        forgetTemporaryFile();
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Moves the hidden file to path unless path exists: a file that appeared
// meanwhile is never replaced.
bool moveWithoutReplacing(const char *from, const char *path) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that: a link, then the hidden name goes.
    if (link(from, path) != 0)
        return false;
    unlink(from);
    return true;
}

// True when the file at path holds the bytes of descriptor, length of them.
bool holdsSameBytes(const char *path, int descriptor, off_t length) {
    int old = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (old < 0)
        return false;
    struct stat status;
    bool same = fstat(old, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == length;
    static char mine[COMPARE_PIECE], theirs[COMPARE_PIECE];
    for (off_t at = 0; same && at < length;) {
        std::size_t piece = readAtMost(descriptor, at, mine, sizeof mine);
        if (piece == 0)
            same = false;
        else
            same = readAtMost(old, at, theirs, piece) == piece &&
                   std::memcmp(mine, theirs, piece) == 0;
        at += static_cast<off_t>(piece);
    }
    close(old);
    return same;
}

// Gives the file its mode, and its owner and group where the user may (the
// group alone, else neither: the file is then the writer's).
bool giveMode(int descriptor, const PlacedMode &mode) {
    struct stat made;
    if (mode.owned && fstat(descriptor, &made) == 0 &&
        (made.st_uid != mode.owner || made.st_gid != mode.group)) {
        bool given = fchown(descriptor, mode.owner, mode.group) == 0 ||
                     fchown(descriptor, static_cast<uid_t>(-1), mode.group) == 0;
        (void)given;
    }
    return fchmod(descriptor, mode.mode) == 0;
}

bool put(PlacedFile *file, const char *path, PlacePolicy policy) {
    if (policy == PLACE_NEVER_REPLACE)
        return file->named ? moveWithoutReplacing(file->hidden, path)
                           : linkUnnamed(file->descriptor, path);
    if (!file->named && !linkUnderHiddenName(file))
        return false;
    return rename(file->hidden, path) == 0;
}

PlacedMode newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return PlacedMode{static_cast<mode_t>(NEW_FILE_MODE & ~mask), false, 0, 0};
}

// A hidden file of ours: the stem, then the random part.
bool isHiddenName(const char *name) {
    std::size_t stem = sizeof kHiddenStem - 1;
    return std::strncmp(name, kHiddenStem, stem) == 0 && std::strlen(name + stem) == RANDOM_PART;
}

bool isEarlierName(const char *name) {
    std::size_t stem = sizeof kEarlierStem - 1;
    return std::strncmp(name, kEarlierStem, stem) == 0 &&
           (name[stem] == '-' || name[stem] == '.') && std::strlen(name + stem + 1) == RANDOM_PART;
}

// True when no run holds the hidden file at path: its lock can be had.
bool heldByNoRun(const char *path) {
    int handle = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat status;
    bool stale = fstat(handle, &status) == 0 && S_ISREG(status.st_mode) &&
                 flock(handle, LOCK_EX | LOCK_NB) == 0;
    close(handle); // the lock goes with it
    return stale;
}

bool olderThanADay(const char *path, time_t now) {
    struct stat status;
    return lstat(path, &status) == 0 && S_ISREG(status.st_mode) &&
           now - status.st_mtime >= EARLIER_STALE_SECONDS;
}

void removeStale(const char *path) {
    if (unlink(path) != 0)
        reportLine("%s: %s\n", path, std::strerror(errno));
    else
        reportLine("%s: removed, left unfinished by an earlier run\n", path);
}

} // namespace

PlacedMode modeOfFile(const char *path) {
    struct stat status;
    if (stat(path, &status) != 0)
        return newFileMode();
    return PlacedMode{static_cast<mode_t>(status.st_mode & PERMISSION_BITS), true, status.st_uid,
                      status.st_gid};
}

bool startPlacedFile(PlacedFile *file, const char *directory) {
    catchEndingSignalsForFiles();
    *file = PlacedFile{};
    file->descriptor = -1;
    if (!joinTexts(file->directory, sizeof file->directory, directory, "")) {
        errno = ENAMETOOLONG;
        return false;
    }
    file->descriptor = openUnnamed(directory);
    if (file->descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
        openNamed(file);
    if (file->descriptor < 0)
        return false;
    // Held until the run gives the file up or ends: a hidden name that no
    // run holds is left over.
    flock(file->descriptor, LOCK_EX);
    return true;
}

bool writePlacedFile(PlacedFile *file, const char *bytes, std::size_t length) {
    return writeAll(file->descriptor, bytes, length);
}

PlaceOutcome placeFile(PlacedFile *file, const char *path, const PlacedMode &mode,
                       PlacePolicy policy) {
    PlaceOutcome outcome = PLACE_FAILED;
    off_t length = lseek(file->descriptor, 0, SEEK_END);
    if (length >= 0 && giveMode(file->descriptor, mode) && fsync(file->descriptor) == 0) {
        if (policy == PLACE_REPLACE_CHANGED && holdsSameBytes(path, file->descriptor, length))
            outcome = PLACE_UNCHANGED;
        else if (put(file, path, policy))
            outcome = PLACE_DONE;
    }
    int error = errno;
    if (outcome == PLACE_DONE) {
        file->named = false; // its name is path's now
        forgetTemporaryFile();
    }
    dropPlacedFile(file);
    if (outcome == PLACE_DONE)
        syncDirectoryOf(path);
    errno = error;
    return outcome;
}

void dropPlacedFile(PlacedFile *file) {
    if (file->descriptor >= 0)
        close(file->descriptor);
    file->descriptor = -1;
    if (file->named)
        removeTemporaryFile();
    file->named = false;
}

void removeStalePlacedFiles(const char *directory) {
    DIR *names = opendir(directoryOrCurrent(directory));
    if (!names)
        return; // a directory that cannot be read is reported where it is read
    // In name order, so that the lines do not follow the directory's; more
    // than a few go at the next run.
    static std::array<char, NAME_MAX + 1> stale[MAX_STALE_REMOVED];
    std::size_t count = 0;
    time_t now = std::time(nullptr);
    while (const dirent *entry = readdir(names)) {
        char path[PLACED_PATH_SIZE];
        bool hidden = isHiddenName(entry->d_name), earlier = isEarlierName(entry->d_name);
        if ((!hidden && !earlier) || count == MAX_STALE_REMOVED ||
            !joinTexts(path, sizeof path, directory, entry->d_name))
            continue;
        if (hidden ? heldByNoRun(path) : olderThanADay(path, now))
            joinTexts(stale[count++].data(), NAME_MAX + 1, entry->d_name, "");
    }
    closedir(names);
    std::sort(stale, stale + count, [](const auto &first, const auto &second) {
        return std::strcmp(first.data(), second.data()) < 0;
    });
    for (std::size_t i = 0; i < count; ++i) {
        char path[PLACED_PATH_SIZE];
        joinTexts(path, sizeof path, directory, stale[i].data());
        removeStale(path);
    }
}
