#ifndef DISPLAY_BANNER_H
#define DISPLAY_BANNER_H

#include <cstdio>

#include "box_chars.h"

// Writes the usage banner box, with programTitle (PRODUCT_LUMO or
// PRODUCT_PINTA) in its first row, to stream in one piece.
void writeBannerBox(FILE *stream, const BoxGlyphs &glyphs, const char *programTitle);

// The banner box is display: written to standard error only when it is a
// terminal, never into a log or a pipe, nor by a background job.
void showBannerBox(const BoxGlyphs &glyphs, const char *programTitle);

#endif
