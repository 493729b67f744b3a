// A list being made: written to a file of its own in the lists' directory
// that has no name until it is complete and verified (O_TMPFILE), then
// flushed to the disk, given its mode and linked under its name, never in
// place of a file there. Where the file system refuses a file without a
// name, it is made under a hidden name of our own (".kelvra-update-"), which
// a failure or a signal that ends the program removes; one left by a run
// that ended otherwise is removed by a later run once it is a day old.
#ifndef KELVRA_UPDATE_MADE_LIST_H
#define KELVRA_UPDATE_MADE_LIST_H

#include <cstddef>
#include <sys/types.h>

#include "kelvra.h"

struct MadeList {
    int descriptor; // -1: none
    bool named;     // made under a hidden name of its own: temporary holds it
    char temporary[KELVRA_PATH_MAX];
};

// Creates the file of a list to be made in directory ("" for the current
// one). False, errno set, when it cannot be made.
bool startMadeList(MadeList *made, const char *directory);

// Writes length bytes to it. False, errno set, when it cannot take them.
bool writeMadeList(MadeList *made, const char *bytes, std::size_t length);

// Flushes it to the disk, gives it mode (the permission bits of the list
// it was made from) and links it at path, never in place of a file there
// (EEXIST), then flushes the directory. False, errno set, when any of it
// fails; the file is then gone.
bool keepMadeList(MadeList *made, const char *path, mode_t mode);

// Gives the file up: it is gone, if there was one.
void dropMadeList(MadeList *made);

// Removes the files that runs which ended without removing them left under
// the hidden name in directory, when they are a day old, a line for each.
void removeStaleMadeLists(const char *directory);

#endif
