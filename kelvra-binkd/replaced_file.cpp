/*
 * Puts new contents in the place of a file with no moment when that file is missing or half
 * written. startReplacedFile settles the real path, makes a hidden temporary file and hands the
 * caller a stream. After a successful start the caller writes, then ends with finishReplacedFile,
 * or with dropReplacedFile to give up. Which temporary file is kept or removed is remembered
 * outside ReplacedFile, as the calls for that take no argument.
 */
#include "replaced_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure_report.h"
#include "file_directory.h"
#include "read_at.h"
#include "temporary_file.h"
#include "text_scan.h"

namespace {

enum {
    COMPARE_PIECE = 64 * 1024,
    NEW_FILE_MODE = 0644,
    PERMISSION_BITS = 07777,
};

const char kTemporarySuffix[] = ".XXXXXX";

// The file to replace, into file->path: name, or the file its symbolic
// link names; *exists tells whether it is there, *existing its status.
bool resolvePath(ReplacedFile *file, struct stat *existing, bool *exists) {
    *exists = lstat(file->name, existing) == 0;
    if (!*exists && errno != ENOENT) {
        reportFileError(file->name);
        return false;
    }
    char target[PATH_MAX];
    const char *path = file->name;
    // lstat saw the link itself, so stat fills *existing again with the status of the file it
    // leads to, which the type check and takeMode need. Renaming onto the resolved path leaves the
    // link in place. A link that leads nowhere fails in realpath and is reported.
    if (*exists && S_ISLNK(existing->st_mode)) {
        if (!realpath(file->name, target) || stat(target, existing) != 0) {
            reportFileError(file->name);
            return false;
        }
        path = target;
    }
    if (*exists && !S_ISREG(existing->st_mode)) {
        reportNotRegularFile(file->name);
        return false;
    }
    if (!joinTexts(file->path, sizeof file->path, path, "")) {
        errno = ENAMETOOLONG;
        reportFileError(file->name);
        return false;
    }
    return true;
}

// Gives the temporary file the existing file's permission bits, owner and
// group (those it may), or a new file's mode.
void takeMode(int descriptor, const struct stat *existing, bool exists) {
    if (!exists) {
        // umask tells the mask only by setting a new one, so it is 0 for a moment. fchmod does not
        // apply the mask itself: with 027, 0644 becomes 0640 here.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, NEW_FILE_MODE & ~mask);
        return;
    }
    struct stat made;
    if (fstat(descriptor, &made) == 0 &&
        (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid)) {
        // Where the user may not give them, the file becomes the writer's.
        bool kept = fchown(descriptor, existing->st_uid, existing->st_gid) == 0 ||
                    fchown(descriptor, static_cast<uid_t>(-1), existing->st_gid) == 0;
        (void)kept;
    }
    // Set after fchown, which may clear the set-user-ID and set-group-ID bits.
    fchmod(descriptor, existing->st_mode & PERMISSION_BITS);
}

// True when the file at path holds the bytes of descriptor, length of them.
bool holdsSameBytes(const char *path, int descriptor, off_t length) {
    int old = open(path, O_RDONLY | O_CLOEXEC);
    if (old < 0)
        return false;
    struct stat status;
    // Sizes first: a different length needs no reading, and two empty files are the same without a
    // turn of the loop.
    bool same = fstat(old, &status) == 0 && status.st_size == length;
    static char mine[COMPARE_PIECE], theirs[COMPARE_PIECE];
    for (off_t at = 0; same && at < length;) {
        ssize_t got = pread(descriptor, mine, sizeof mine, at);
        // A piece may come back short; the old file is then asked for just as many bytes. An end
        // before length counts as different.
        if (got <= 0) {
            same = false;
            break;
        }
        std::size_t piece = static_cast<std::size_t>(got);
        same = readAtMost(old, at, theirs, piece) == piece && std::memcmp(mine, theirs, piece) == 0;
        at += got;
    }
    close(old);
    return same;
}

} // namespace

bool startReplacedFile(ReplacedFile *file, const char *name) {
    file->name = name;
    file->stream = nullptr;
    struct stat existing;
    bool exists = false;
    if (!resolvePath(file, &existing, &exists))
        return false;
    // rename cannot cross file systems, so the temporary file goes in the target's directory.
    char directory[KELVRA_PATH_MAX];
    directoryOf(file->path, directory, sizeof directory);
    // A hidden name of its own beside the file: ".NAME.XXXXXX".
    if (!joinTexts(file->temporary, sizeof file->temporary,
                   std::strcmp(directory, ".") == 0 ? "" : directory, ".") ||
        !joinTexts(file->temporary + std::strlen(file->temporary),
                   sizeof file->temporary - std::strlen(file->temporary),
                   lastPathComponent(file->path), kTemporarySuffix)) {
        errno = ENAMETOOLONG;
        reportFileError(file->name);
        return false;
    }
    int descriptor = makeTemporaryFile(file->temporary, sizeof file->temporary);
    if (descriptor < 0) {
        reportFileError(directory);
        return false;
    }
    takeMode(descriptor, &existing, exists);
    file->stream = fdopen(descriptor, "w+");
    if (!file->stream) {
        // No stream owns the descriptor yet, so it is closed by hand, after the report has used
        // errno.
        reportFileError(file->name);
        close(descriptor);
        dropReplacedFile(file);
        return false;
    }
    return true;
}

ReplaceOutcome finishReplacedFile(ReplacedFile *file) {
    int descriptor = fileno(file->stream);
    bool written = std::fflush(file->stream) == 0 && !std::ferror(file->stream);
    if (written && fsync(descriptor) != 0)
        written = false;
    // A write that failed earlier may have left only the stream's error flag, with errno 0 by now;
    // EIO then stands for it.
    int error = written ? 0 : (errno ? errno : EIO);
    off_t length = written ? lseek(descriptor, 0, SEEK_END) : -1;
    bool same = written && length >= 0 && holdsSameBytes(file->path, descriptor, length);
    if (std::fclose(file->stream) != 0 && written) {
        written = false;
        error = errno;
    }
    // Keeps dropReplacedFile from closing the stream a second time.
    file->stream = nullptr;
    if (!written || same) {
        dropReplacedFile(file);
        if (!written) {
            errno = error;
            reportFileError(file->name);
            return FILE_FAILED;
        }
        return FILE_UNCHANGED;
    }
    if (rename(file->temporary, file->path) != 0) {
        // Saved because dropReplacedFile may change errno before the report.
        error = errno;
        dropReplacedFile(file);
        errno = error;
        reportFileError(file->name);
        return FILE_FAILED;
    }
    keepTemporaryFile();
    // The fsync of the file did not cover its new name, which is the directory's data.
    syncDirectoryOf(file->path);
    return FILE_REPLACED;
}

void dropReplacedFile(ReplacedFile *file) {
    if (file->stream) {
        std::fclose(file->stream);
        file->stream = nullptr;
    }
    removeTemporaryFile();
}
