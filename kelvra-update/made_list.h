// A list being made: written to a file of its own beside the lists, flushed
// to the disk and renamed into place only when it is complete and verified;
// a failure, or a signal that ends the program, removes it.
#ifndef KELVRA_UPDATE_MADE_LIST_H
#define KELVRA_UPDATE_MADE_LIST_H

#include <cstddef>

#include "kelvra.h"
#include "nodediff.h"

struct MadeList {
    int descriptor;             // -1: none
    char path[KELVRA_PATH_MAX]; // its own name, hidden from the scans
    DiffOutput output;          // writes to it
};

// Creates the file of a list to be made in directory ("" for the current
// one). Reports a failure (perror form for the directory) and returns false.
bool startMadeList(MadeList *made, const char *directory);

// Flushes it to the disk and renames it to path. Reports a failure (perror
// form for path) and returns false; the made file is then removed.
bool keepMadeList(MadeList *made, const char *path);

// Removes the made file, if there is one.
void dropMadeList(MadeList *made);

#endif
