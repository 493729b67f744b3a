// The -o file, replaced whole: written to a temporary file of its own
// directory, flushed to the disk and renamed into place, so that binkd,
// which reads its configuration again when a file of it changes, never
// sees half of it; left untouched when its bytes would stay the same.
#ifndef KELVRA_BINKD_REPLACED_FILE_H
#define KELVRA_BINKD_REPLACED_FILE_H

#include <cstdio>

#include "kelvra.h"

struct ReplacedFile {
    const char *name;                // as given
    char path[KELVRA_PATH_MAX];      // the file replaced: name, a symbolic link followed
    char temporary[KELVRA_PATH_MAX]; // being written, beside it
    FILE *stream;                    // writes to the temporary file
};

enum ReplaceOutcome {
    FILE_REPLACED,
    FILE_UNCHANGED, // the same bytes: the file was left as it was
    FILE_FAILED,    // reported; the file was left as it was
};

// Readies name to be replaced: a symbolic link is followed, anything but a
// regular file refused. The temporary file gets the existing file's
// permission bits (and its owner and group, where the user may give them),
// or for a new file 0644 less the umask. Reports a failure in the perror
// form and returns false.
bool startReplacedFile(ReplacedFile *file, const char *name);

// Ends the writing: flushes the temporary file to the disk, then removes it
// when the file holds the same bytes already, or renames it into place.
// Reports a failure in the perror form; the temporary file is then removed.
ReplaceOutcome finishReplacedFile(ReplacedFile *file);

// Removes the temporary file, writing nothing.
void dropReplacedFile(ReplacedFile *file);

#endif
