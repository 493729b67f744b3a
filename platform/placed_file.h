// A file put in place whole, the one way every program does it: written in
// the directory it will stand in under no name until it is complete (a file
// without a name, O_TMPFILE; where the file system refuses one, a hidden
// name of our own, ".kelvra-XXXXXX"), flushed to the disk, given its mode and
// owner, and only then named, at once, so that no reader ever sees half of
// it. A failure, or a signal that ends the program, leaves nothing behind; a
// hidden name is locked by the run that owns it for as long as it lives, so
// that one left by a run killed outright (SIGKILL) is known as no run's and
// removed by the next run that places a file in that directory.
#ifndef PLATFORM_PLACED_FILE_H
#define PLATFORM_PLACED_FILE_H

#include <cstddef>
#include <sys/types.h>

enum { PLACED_PATH_SIZE = 4096 };

struct PlacedFile {
    int descriptor = -1; // -1: none
    bool named;          // under a hidden name of ours from the start
    char directory[PLACED_PATH_SIZE];
    char hidden[PLACED_PATH_SIZE]; // the hidden name, while it has one
};

// The mode and owner that a placed file takes.
struct PlacedMode {
    mode_t mode;
    bool owned; // owner and group are given
    uid_t owner;
    gid_t group;
};

// The permission bits, owner and group of the file at path (a symbolic link
// followed); for no file, a new file's: 0644 less the umask, the writer's.
PlacedMode modeOfFile(const char *path);

enum PlacePolicy {
    PLACE_NEVER_REPLACE,   // a file already at the path stays: EEXIST
    PLACE_REPLACE_CHANGED, // replaced, unless it holds the same bytes already
};

enum PlaceOutcome {
    PLACE_DONE,
    PLACE_UNCHANGED, // the file there holds the same bytes: it was left as it was
    PLACE_FAILED,    // errno set; nothing is left of the placed file
};

// Starts a placed file in directory ("" for the current one, else ending in
// "/"). False, errno set, when none can be made there.
bool startPlacedFile(PlacedFile *file, const char *directory);

// Writes length bytes. False, errno set, when the file cannot take them.
bool writePlacedFile(PlacedFile *file, const char *bytes, std::size_t length);

// Flushes the file to the disk, gives it mode and puts it at path (in the
// directory it was started in) as policy says, then flushes the directory.
// The placed file is given up whatever comes of it.
PlaceOutcome placeFile(PlacedFile *file, const char *path, const PlacedMode &mode,
                       PlacePolicy policy);

// Gives the file up: nothing of it is left.
void dropPlacedFile(PlacedFile *file);

// Removes the hidden files of directory ("" for the current one) that no
// run holds any more, with a line for each on standard error; and those of
// the names that runs of before used, once a day old.
void removeStalePlacedFiles(const char *directory);

#endif
