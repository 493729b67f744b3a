#include "banner.h"

#include <cstring>

#include "box_chars.h"
#include "text_builder.h"
#include "text_output.h"

namespace {

// The box spans columns 2 to 78; its text starts in column 4 and the title in
// column 23.
const int kInnerWidth = 75;
const int kTitleColumn = 20; // within the inner columns, from 0
const char kTitle[] = "Quorvane";
const char kSecondRow[] = "Beta Beta";

void appendEdge(TextBuilder *box, const BoxGlyphs &glyphs, const char *left, const char *right) {
    appendText(box, " ");
    appendText(box, left);
    appendRepeated(box, glyphs.horizontal, kInnerWidth);
    appendText(box, right);
    appendText(box, "\n");
}

// One text row: a blank, then text, then title (or nothing) in its column.
void appendRow(TextBuilder *box, const BoxGlyphs &glyphs, const char *text, const char *title) {
    int used = 1 + static_cast<int>(std::strlen(text));
    appendText(box, " ");
    appendText(box, glyphs.vertical);
    appendText(box, " ");
    appendText(box, text);
    if (title) {
        appendBlanks(box, kTitleColumn - used);
        appendText(box, title);
        used = kTitleColumn + static_cast<int>(std::strlen(title));
    }
    appendBlanks(box, kInnerWidth - used);
    appendText(box, glyphs.vertical);
    appendText(box, "\n");
}

} // namespace

void writeBannerBox(FILE *stream, const char *programTitle) {
    const BoxGlyphs &glyphs = boxGlyphsFor(textOutputDescriptor(stream));
    TextBuilder box = {};
    appendText(&box, "\n");
    appendEdge(&box, glyphs, glyphs.topLeft, glyphs.topRight);
    appendRow(&box, glyphs, programTitle, kTitle);
    appendRow(&box, glyphs, kSecondRow, nullptr);
    appendEdge(&box, glyphs, glyphs.bottomLeft, glyphs.bottomRight);
    appendText(&box, "\n");
    writeText(&box, stream);
}
