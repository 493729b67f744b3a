// kelvra-update's update: the newest list of the base, then every nodediff
// of its directory that applies to it, and to the list each made, in turn.
#ifndef KELVRA_UPDATE_LIST_UPDATE_H
#define KELVRA_UPDATE_LIST_UPDATE_H

// Applies the nodediffs as the settings say, a line on standard error for
// each step; returns the program's status.
int runUpdate();

#endif
