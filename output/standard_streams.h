// The standard streams as every program starts and ends with them.
#ifndef OUTPUT_STANDARD_STREAMS_H
#define OUTPUT_STANDARD_STREAMS_H

// Readies the streams before anything is written: a standard descriptor
// the program was started without is opened on /dev/null (so that no file
// opened later takes its place), what goes to standard error's terminal
// passes the terminal writer, and standard error is unbuffered (the status
// display relies on it).
void startProgram();

// Flushes standard output at the program's end. Returns status when every
// result got there; otherwise reports "standard output: <why>" and returns
// failedStatus.
int finishStandardOutput(int status, int failedStatus);

#endif
