#ifndef COMMON_BANNER_H
#define COMMON_BANNER_H

#include <cstdio>

// Writes the usage banner box, with programTitle (such as "lumo/2 0.91") in
// its first row, to stream in one piece.
void writeBannerBox(FILE *stream, const char *programTitle);

#endif
