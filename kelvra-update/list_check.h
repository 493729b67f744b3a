// kelvra-update -c: every numbered list of the base, plain or packed, its
// stated CRC beside the one its text gives.
#ifndef KELVRA_UPDATE_LIST_CHECK_H
#define KELVRA_UPDATE_LIST_CHECK_H

// Checks each list, a line on standard output for each; returns the
// program's status: UPDATE_DONE when every CRC holds, UPDATE_NOTHING when
// one fails, UPDATE_FAILED when a list cannot be read.
int runCheck();

#endif
