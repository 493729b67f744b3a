// The rows of a single-line box, as the banner box and the net table draw
// them, built in a fixed buffer and written whole.
#ifndef DISPLAY_BOX_ROWS_H
#define DISPLAY_BOX_ROWS_H

#include <cstddef>
#include <cstdio>

#include "box_chars.h"

enum {
    BOX_MAX_COLUMNS = 80,
    BOX_GLYPH_BYTES = 3, // a box glyph in UTF-8
    BOX_MAX_ROWS = 6,    // the banner box, its empty lines included
    // Room for BOX_MAX_ROWS rows of BOX_MAX_COLUMNS glyphs and their line ends.
    BOX_TEXT_SIZE = BOX_MAX_ROWS * (BOX_MAX_COLUMNS * BOX_GLYPH_BYTES + 1),
};

struct BoxText {
    char text[BOX_TEXT_SIZE];
    std::size_t length;
};

// Appends piece. A box is built from rows of at most BOX_MAX_COLUMNS
// glyphs, which always fit; anything beyond the buffer is left out.
void appendPiece(BoxText *box, const char *piece);

// An edge or rule: left, innerWidth horizontal glyphs, right, "\n".
void appendEdgeRow(BoxText *box, const BoxGlyphs &glyphs, const char *left, const char *right,
                   int innerWidth);

// A text row: a vertical glyph, innerWidth columns holding text from column
// textColumn and title (NULL: none) from column titleColumn (both counted
// from 0 inside the edges), a vertical glyph, "\n".
void appendTextRow(BoxText *box, const BoxGlyphs &glyphs, int innerWidth, const char *text,
                   int textColumn, const char *title, int titleColumn);

// Writes the text to stream and empties the box.
void writeBoxText(BoxText *box, FILE *stream);

#endif
