// kelvra-history add: every list of the current directory, or of the files
// and directories named (walked to any depth, a directory's own lists
// before those of its subdirectories, in the order of their names), every
// network's and every week's, plain or packed, taken into the store one at
// a time, each network's oldest first.
#ifndef KELVRA_HISTORY_LIST_GATHERING_H
#define KELVRA_HISTORY_LIST_GATHERING_H

// Runs add over paths (count of them; none: the current directory).
// Returns the verb's status.
int runAdd(int count, char *paths[]);

#endif
