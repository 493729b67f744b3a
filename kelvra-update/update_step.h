// One step of an update: a nodediff applied to the network's current list,
// the list it makes checked by its CRC and put in its place (in a dry run,
// checked as it streams and kept nowhere), its line on standard error, and
// with -j or -v its changes on standard output.
#ifndef KELVRA_UPDATE_UPDATE_STEP_H
#define KELVRA_UPDATE_UPDATE_STEP_H

#include <cstddef>

#include "network_update.h"
#include "update_run.h"

enum StepEnd {
    STEP_MADE,    // made (or, in a dry run, would be)
    STEP_CURRENT, // the list it makes is here already
    STEP_FAILED,  // said why; nothing is written
};

// Applies nodediff diff (of the network's scan) to network's current list;
// the list made becomes the current one. A failure after the list is in
// place (its changes could not be written) marks the network failed.
StepEnd applyStep(UpdateRun *run, Network *network, std::size_t diff);

#endif
