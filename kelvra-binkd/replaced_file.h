// The -o file, replaced whole as every file is put in place
// (placed_file.h): binkd, which reads its configuration again when a file
// of it changes, never sees half of it; the file is left untouched when its
// bytes would stay the same.
#ifndef KELVRA_BINKD_REPLACED_FILE_H
#define KELVRA_BINKD_REPLACED_FILE_H

#include <cstdio>

#include "kelvra.h"
#include "placed_file.h"

struct ReplacedFile {
    const char *name;           // as given
    char path[KELVRA_PATH_MAX]; // the file replaced: name, a symbolic link followed
    PlacedFile placed;          // what is written, in path's directory
    FILE *stream;               // writes to it
};

enum ReplaceOutcome {
    FILE_REPLACED,
    FILE_UNCHANGED, // the same bytes: the file was left as it was
    FILE_FAILED,    // reported; the file was left as it was
};

// Readies name to be replaced: a symbolic link is followed, anything but a
// regular file refused; what runs killed before left in its directory is
// removed. Reports a failure in the perror form and returns false.
bool startReplacedFile(ReplacedFile *file, const char *name);

// Ends the writing: the file is put in place, with the existing file's
// permission bits (and its owner and group, where the user may give them)
// or for a new file 0644 less the umask, unless it holds the same bytes
// already. Reports a failure in the perror form.
ReplaceOutcome finishReplacedFile(ReplacedFile *file);

#endif
