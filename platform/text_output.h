// Output streams that write every "\n" as CR LF, the line end of the
// nodelist tools' text files, on standard output, standard error and files.
#ifndef PLATFORM_TEXT_OUTPUT_H
#define PLATFORM_TEXT_OUTPUT_H

#include <cstdio>

// Replaces stdout and stderr by text streams over descriptors 1 and 2, so
// that everything written through them, getopt's reports included, gets CR
// LF line ends. stdout is line-buffered on a terminal and fully buffered
// elsewhere, as the C library's own; stderr starts out buffered the same way.
void useTextStandardStreams();

// Creates or empties path and returns a text stream writing to it; NULL, with
// errno set, when it cannot be opened.
FILE *createTextOutputFile(const char *path);

// The descriptor beneath a stream made here, or -1 for any other stream.
int textOutputDescriptor(FILE *stream);

// The errno of the first write to stream that failed, or 0.
int textOutputError(FILE *stream);

#endif
