/*
 * Writes new contents to a placed file in the target's own directory, then puts that file in the
 * target's place. startReplacedFile settles the path and opens the stream; after a true return the
 * caller writes to it and calls finishReplacedFile once, which closes the stream and either places
 * the file or drops it.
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
#include "text_scan.h"

namespace {

// The file to replace, into file->path: name, or the file its symbolic
// link names. False, after its line, for one that is there but no regular
// file.
bool resolvePath(ReplacedFile *file) {
    struct stat existing;
    // lstat sees the link itself, not its target. A missing name is no error, as the file may be
    // new.
    bool exists = lstat(file->name, &existing) == 0;
    if (!exists && errno != ENOENT) {
        reportFileError(file->name);
        return false;
    }
    char target[PATH_MAX];
    const char *path = file->name;
    if (exists && S_ISLNK(existing.st_mode)) {
        // A link whose target is missing fails here. stat refills existing, so the check for a
        // regular file below judges the target.
        if (!realpath(file->name, target) || stat(target, &existing) != 0) {
            reportFileError(file->name);
            return false;
        }
        path = target;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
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

} // namespace

bool startReplacedFile(ReplacedFile *file, const char *name) {
    file->name = name;
    file->stream = nullptr;
    if (!resolvePath(file))
        return false;
    char directory[KELVRA_PATH_MAX];
    // Length of the directory part, its slash included: 11 for "/etc/binkd/nodes". It is 0 for a
    // bare name, which is reported as ".".
    std::size_t length = static_cast<std::size_t>(lastPathComponent(file->path) - file->path);
    std::memcpy(directory, file->path, length);
    directory[length] = '\0';
    removeStalePlacedFiles(directory);
    if (!startPlacedFile(&file->placed, directory)) {
        reportFileError(length ? directory : ".");
        return false;
    }
    // The stream gets its own descriptor, so fclose leaves placed.descriptor open for placeFile.
    int descriptor = dup(file->placed.descriptor);
    file->stream = descriptor >= 0 ? fdopen(descriptor, "w") : nullptr;
    if (!file->stream) {
        reportFileError(file->name);
        if (descriptor >= 0)
            close(descriptor);
        dropPlacedFile(&file->placed);
        return false;
    }
    return true;
}

ReplaceOutcome finishReplacedFile(ReplacedFile *file) {
    // ferror also catches writes that failed earlier, so the caller need not check each one.
    bool written = std::fflush(file->stream) == 0 && !std::ferror(file->stream);
    int error = written ? 0 : (errno ? errno : EIO);
    if (std::fclose(file->stream) != 0 && written) {
        written = false;
        error = errno;
    }
    file->stream = nullptr;
    PlaceOutcome placed = PLACE_FAILED;
    if (written)
        placed =
            placeFile(&file->placed, file->path, modeOfFile(file->path), PLACE_REPLACE_CHANGED);
    else
        dropPlacedFile(&file->placed);
    if (placed == PLACE_FAILED) {
        // Dropping the placed file may have changed errno; the write's own error is put back for
        // the report.
        if (!written)
            errno = error;
        reportFileError(file->name);
        return FILE_FAILED;
    }
    return placed == PLACE_UNCHANGED ? FILE_UNCHANGED : FILE_REPLACED;
}
