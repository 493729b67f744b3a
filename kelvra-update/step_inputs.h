// The inputs of a step, opened for one walk: the list the next nodediff
// applies to and that nodediff. The list is the network's newest, or one
// that a step before made; in a dry run, which keeps no file, a list made
// before in the run is made again as it is read, from the last list there
// is, by a process of its own for each step (a pipe between them).
#ifndef KELVRA_UPDATE_STEP_INPUTS_H
#define KELVRA_UPDATE_STEP_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "kelvra.h"
#include "network_update.h"
#include "nodediff.h"
#include "packed_member.h"
#include "placed_file.h"
#include "text_input.h"

// A list made again: the pipe it comes through and the process making it.
struct MadeAgain {
    int descriptor;
    pid_t maker;
};

// What the process that makes a list again reads: the list before it and
// the nodediff that makes it.
struct MakerInputs {
    TextInput list, diff;
    PackedMember listMember, diffMember;
    char listPath[KELVRA_PATH_MAX], diffPath[KELVRA_PATH_MAX];
    DiffResult result;
};

struct StepInputs {
    TextInput list, diff;
    PackedMember listMember, diffMember;
    char listPath[KELVRA_PATH_MAX], diffPath[KELVRA_PATH_MAX];
    int64_t madeSize; // a list made again: its size, for the progress; else -1
    MadeAgain madeAgain;
    MakerInputs maker;
};

// Opens the current list of network and its nodediff diff (of the
// network's scan). Reports a failure and returns false; nothing is then
// open.
bool openStepInputs(const Network &network, std::size_t diff, StepInputs *inputs);

// Closes both. False when a list made again could not be made (what failed
// was said by the process that made it).
bool closeStepInputs(StepInputs *inputs);

// How much of the list has been read, in percent.
int listReadPercent(StepInputs *inputs);

// The permission bits, owner and group of the file that network's current
// list is read from, for the list made from it.
PlacedMode currentListMode(const Network &network);

#endif
