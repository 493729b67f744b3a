/*
 * Builds the whole banner in one BoxText, from the top edge through two text rows to the bottom
 * edge, and writes it with a single call. showBannerBox adds the terminal and background checks;
 * writeBannerBox itself writes to whichever stream it is given.
 */
#include "banner.h"

#include "box_rows.h"
#include "product.h"
#include "terminal_output.h"

namespace {

// The box spans columns 2 to 78; its text starts in column 4 and the title
// in column 23.
const int kInnerWidth = 75;
// Counted from 0 inside the left edge, which stands in column 2: 1 is column 4.
const int kTextColumn = 1;
const int kTitleColumn = 20;

} // namespace

void writeBannerBox(FILE *stream, const BoxGlyphs &glyphs, const char *programTitle) {
    BoxText box = {};
    appendPiece(&box, "\n ");
    appendEdgeRow(&box, glyphs, glyphs.topLeft, glyphs.topRight, kInnerWidth);
    appendPiece(&box, " ");
    appendTextRow(&box, glyphs, kInnerWidth, programTitle, kTextColumn, PRODUCT_TITLE,
                  kTitleColumn);
    appendPiece(&box, " ");
    appendTextRow(&box, glyphs, kInnerWidth, PRODUCT_BANNER_SECOND_ROW, kTextColumn, nullptr, 0);
    appendPiece(&box, " ");
    appendEdgeRow(&box, glyphs, glyphs.bottomLeft, glyphs.bottomRight, kInnerWidth);
    appendPiece(&box, "\n");
    writeBoxText(&box, stream);
}

void showBannerBox(const BoxGlyphs &glyphs, const char *programTitle) {
    if (errorIsTerminal() && !inBackground())
        writeBannerBox(errorStream(), glyphs, programTitle);
}
