// kelvra-update's update: every network of the directory (or the one base
// of -i), each brought up to date from its newest list, then, with -k, the
// old weeks of each cleared.
#ifndef KELVRA_UPDATE_RUN_UPDATE_H
#define KELVRA_UPDATE_RUN_UPDATE_H

struct UpdateRun;

// Applies the nodediffs as run's settings say, a line on standard error for
// each step; returns the program's status.
int runUpdate(UpdateRun *run);

#endif
