// kelvra-update -c: every numbered list of every network (or of the base of
// -i), plain or packed, its stated CRC beside the one its text gives.
#ifndef KELVRA_UPDATE_RUN_CHECK_H
#define KELVRA_UPDATE_RUN_CHECK_H

// Checks each list, a line on standard output for each; returns the
// program's status: UPDATE_DONE when every CRC holds, UPDATE_CRC_FAILS when
// one fails, UPDATE_FAILED when a list cannot be read, UPDATE_NO_NODELIST
// when there is none.
struct UpdateRun;

int runCheck(UpdateRun *run);

#endif
