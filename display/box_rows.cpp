/*
 * Appends box rows piece by piece to a BoxText, whose length marks the end as there is no
 * terminator. The row functions build on appendPiece, which alone guards the buffer's size, and
 * writeBoxText empties the box for its next use.
 */
#include "box_rows.h"

#include <cstring>

namespace {

void appendRepeated(BoxText *box, const char *piece, int count) {
    for (int i = 0; i < count; ++i)
        appendPiece(box, piece);
}

} // namespace

void appendPiece(BoxText *box, const char *piece) {
    std::size_t room = sizeof box->text - box->length;
    std::size_t length = strnlen(piece, room);
    std::memcpy(box->text + box->length, piece, length);
    box->length += length;
}

void appendEdgeRow(BoxText *box, const BoxGlyphs &glyphs, const char *left, const char *right,
                   int innerWidth) {
    appendPiece(box, left);
    appendRepeated(box, glyphs.horizontal, innerWidth);
    appendPiece(box, right);
    appendPiece(box, "\n");
}

void appendTextRow(BoxText *box, const BoxGlyphs &glyphs, int innerWidth, const char *text,
                   int textColumn, const char *title, int titleColumn) {
    appendPiece(box, glyphs.vertical);
    appendRepeated(box, " ", textColumn);
    appendPiece(box, text);
    // Columns are counted as bytes, so text and title need one byte per column. With a title of 30
    // at column 20, used becomes 50 and an inner width of 75 gets 25 blanks.
    int used = textColumn + static_cast<int>(std::strlen(text));
    if (title) {
        appendRepeated(box, " ", titleColumn - used);
        appendPiece(box, title);
        used = titleColumn + static_cast<int>(std::strlen(title));
    }
    appendRepeated(box, " ", innerWidth - used);
    appendPiece(box, glyphs.vertical);
    appendPiece(box, "\n");
}

void writeBoxText(BoxText *box, FILE *stream) {
    std::fwrite(box->text, 1, box->length, stream);
    box->length = 0;
}
