// Where a program's results go, and whether they all got there.
#ifndef COMMON_OUTPUT_RESULT_H
#define COMMON_OUTPUT_RESULT_H

#include <cstdio>

struct ResultOutput {
    FILE *stream;
    const char *name; // the -o path, or "standard output"
    int error;        // errno of the first write that failed, or 0
};

// Remembers the errno of the first failed write to output; returns true
// while every write so far succeeded.
bool resultWritten(ResultOutput *output);

// Flushes output, and closes it unless it is standard output. Returns true
// when everything written reached it; otherwise reports "name: system text"
// on standard error and returns false. A closed pipe is such a failure when
// SIGPIPE is ignored; at its default the program has ended by it already.
bool finishResultOutput(ResultOutput *output);

#endif
