#ifndef COMMON_OUTPUT_RESULT_H
#define COMMON_OUTPUT_RESULT_H

#include <cstdio>

// Flushes out, and closes it unless it is standard output. Returns true when
// everything written reached it. Otherwise reports "name: system text" on
// standard error and returns false; a reader that left early (a closed pipe)
// is no error worth a message.
bool finishOutput(FILE *out, const char *name);

#endif
