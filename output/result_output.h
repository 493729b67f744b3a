// Where a program's results go, and whether they all got there.
#ifndef OUTPUT_RESULT_OUTPUT_H
#define OUTPUT_RESULT_OUTPUT_H

#include <cstdio>

#include "nodelist_session.h"

struct ResultOutput {
    FILE *stream;
    const char *name; // the -o path, or "standard output"
    int error;        // errno of the first write that failed, or 0
    bool terminal;    // the results go to a terminal
    bool standard;    // the stream is standard output's, never closed here
};

// Standard output's results (resultStream(): through the terminal writer
// when standard output is standard error's terminal).
ResultOutput standardResultOutput();

// The results of the -o file open as stream, at path.
ResultOutput fileResultOutput(FILE *stream, const char *path);

// Gives output (before anything is written to it) a buffer of 64 KiB when
// it is no terminal, so that many results go out in few writes; on a
// terminal they go out line by line, as they are found.
void bufferResultOutput(ResultOutput *output);

// Remembers the errno of the first failed write to output; returns true
// while every write so far succeeded.
bool resultWritten(ResultOutput *output);

// Flushes output, and closes it unless it is standard output. Returns true
// when everything written reached it; otherwise reports "name: system text"
// on standard error and returns false. A closed pipe is such a failure when
// SIGPIPE is ignored; at its default the program has ended by it already.
bool finishResultOutput(ResultOutput *output);

// Finishes output and closes the nodelist; returns the run's status:
// STATUS_OUTPUT_FAILED when the results did not all get there, else
// STATUS_READ_FAILED when a read of the nodelist (or, otherReadFailed, of
// another input) failed, else that of closing the nodelist.
int endRun(NodelistSession *session, ResultOutput *output, bool otherReadFailed);

#endif
