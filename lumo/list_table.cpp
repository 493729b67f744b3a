/*
 * Draws the net table as a header, rows and a footer, all laid out by a TableLayout that the
 * caller settles beforehand. narrowestLayout starts that layout and fitTableRow widens it for each
 * record; the finished layout must then go unchanged to the header, row and footer calls, or their
 * column edges stop lining up. columnsOf turns it into six widths whose sum stays 72, which with
 * five joints fills the columns between the edges. No state is kept here between calls.
 */
#include "list_table.h"

#include <cstring>
#include <ctime>

#include "box_rows.h"
#include "product.h"

namespace {

enum {
    DATE_TEXT_SIZE = 69,     // "%b %d %Y %H:%M:%S" has 20 characters
    ZONE_NET_TEXT_SIZE = 32, // two 32-bit numbers and a colon
    COUNT_TEXT_SIZE = 32,    // a 32-bit count and its text
};

const int kInnerWidth = 77;
const int kTitleColumn = 24; // within the columns between the edges, from 0
const int kColumnCount = 6;
// The narrow widths add up to 4 + 21 + 7 + 21 + 15 + 4 = 72. Changing one means changing another
// by as much, or the column rules no longer match kInnerWidth.
const int kNarrowNode = 4, kWideNode = 5;
const int kNarrowBaud = 4, kWideBaud = 6;
const int kNarrowPhone = 15, kWidePhone = 20;
const int kNameWidth = 21, kAreaWidth = 7, kSysopWidth = 21;
// Seven blanks end this heading and six end the next, so cutting both to 17 columns, their width
// when the other columns are widest, loses blanks but no letters.
const char kNameHeading[] = "      BBS Name       ";
const char kSysopHeading[] = "     Sysop Name      ";
const char kPhoneHeading[] = "     Phone     ";
const int kCountWidth = 4;  // the count's columns in the footer
const int kCountLeft = 28;  // blanks before it
const int kCountRight = 31; // and after its text

struct Columns {
    int node, name, area, sysop, phone, baud;
};

// What the Node, Baud and Phone columns gain is taken from the BBS Name and
// Sysop Name columns, the larger half from BBS Name.
Columns columnsOf(const TableLayout &layout) {
    // Widths 5, 6 and 20 gain 1 + 2 + 5 = 8, leaving 17 columns each for name and sysop. An odd
    // gain of 3 takes 2 from name and 1 from sysop.
    int gain = layout.nodeWidth - kNarrowNode + layout.baudWidth - kNarrowBaud + layout.phoneWidth -
               kNarrowPhone;
    return {layout.nodeWidth,       kNameWidth - (gain + 1) / 2, kAreaWidth,
            kSysopWidth - gain / 2, layout.phoneWidth,           layout.baudWidth};
}

int clampWidth(int width, int narrowest, int widest) {
    return width < narrowest ? narrowest : width > widest ? widest : width;
}

void writeFullRule(FILE *out, const BoxGlyphs &glyphs, const char *left, const char *right) {
    BoxText line = {};
    appendEdgeRow(&line, glyphs, left, right, kInnerWidth);
    writeBoxText(&line, out);
}

// The joint tells where the rule stands: teeDown above the headings, cross below them, teeUp above
// the count.
void writeColumnRule(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     const char *joint) {
    Columns c = columnsOf(layout);
    const int widths[kColumnCount] = {c.node, c.name, c.area, c.sysop, c.phone, c.baud};
    BoxText line = {};
    appendPiece(&line, glyphs.leftTee);
    for (int i = 0; i < kColumnCount; ++i) {
        if (i > 0)
            appendPiece(&line, joint);
        for (int j = 0; j < widths[i]; ++j)
            appendPiece(&line, glyphs.horizontal);
    }
    appendPiece(&line, glyphs.rightTee);
    appendPiece(&line, "\n");
    writeBoxText(&line, out);
}

void writeTitleRow(FILE *out, const BoxGlyphs &glyphs, const char *text, const char *title) {
    BoxText line = {};
    appendTextRow(&line, glyphs, kInnerWidth, text, 0, title, kTitleColumn);
    writeBoxText(&line, out);
}

} // namespace

TableLayout narrowestLayout() {
    return {kNarrowNode, kNarrowBaud, kNarrowPhone};
}

void fitTableRow(TableLayout *layout, const NodeLine &record) {
    const struct {
        int *width;
        const char *text;
        int narrowest, widest;
    } columns[] = {
        {&layout->nodeWidth, record.node, kNarrowNode, kWideNode},
        {&layout->baudWidth, record.baud, kNarrowBaud, kWideBaud},
        {&layout->phoneWidth, record.phone, kNarrowPhone, kWidePhone},
    };
    for (const auto &column : columns) {
        int width =
            clampWidth(static_cast<int>(std::strlen(column.text)), column.narrowest, column.widest);
        // Widths only grow, so records may come in any order. A five-character baud text makes the
        // column 5 wide, and a later empty one, clamped to 4, leaves it so.
        if (width > *column.width)
            *column.width = width;
    }
}

void printListHeader(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     const char *name, int32_t zone, int32_t net) {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    char date[DATE_TEXT_SIZE] = "";
    // If the local time cannot be had, date stays empty and the heading row pads it with blanks.
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%b %d %Y %H:%M:%S", &local);
    char zoneNet[ZONE_NET_TEXT_SIZE];
    std::snprintf(zoneNet, sizeof zoneNet, "%d:%d", zone, net);
    Columns c = columnsOf(layout);
    const char *v = glyphs.vertical;

    std::fputs("\n", out);
    writeFullRule(out, glyphs, glyphs.topLeft, glyphs.topRight);
    writeTitleRow(out, glyphs, PRODUCT_LUMO, PRODUCT_TITLE);
    writeTitleRow(out, glyphs, PRODUCT_TABLE_SECOND_ROW, nullptr);
    writeFullRule(out, glyphs, glyphs.leftTee, glyphs.rightTee);
    // The fields take 8 + 24 + 12 + 12 + 21 = 77 columns, whatever the layout.
    std::fprintf(out, "%s%-8s%24s%-12s%12s%21s%s\n", v, zoneNet, "", name, "", date, v);
    writeColumnRule(out, glyphs, layout, glyphs.teeDown);
    // The headings keep their leading blanks and lose trailing ones; the
    // Phone heading gains blanks after it in a wider column.
    std::fprintf(out, "%s%*s%s%.*s%s Area  %s%.*s%s%-*.*s%s%*s%s\n", v, c.node, "Node", v, c.name,
                 kNameHeading, v, v, c.sysop, kSysopHeading, v, c.phone, c.phone, kPhoneHeading, v,
                 c.baud, "Baud", v);
    writeColumnRule(out, glyphs, layout, glyphs.cross);
}

void printTableRow(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                   const NodeLine &record) {
    Columns c = columnsOf(layout);
    const char *v = glyphs.vertical;
    // Only name and sysop are cut here, since their columns can be narrower than their fields.
    // Node, phone and baud rely on fitTableRow having seen the record, and location on its field
    // holding at most 7 characters.
    std::fprintf(out, "%s%*s%s%-*.*s%s%-7s%s%-*.*s%s%*s%s%*s%s\n", v, c.node, record.node, v,
                 c.name, c.name, record.name, v, record.location, v, c.sysop, c.sysop, record.sysop,
                 v, c.phone, record.phone, v, c.baud, record.baud, v);
}

void printListFooter(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     int32_t systemCount) {
    writeColumnRule(out, glyphs, layout, glyphs.teeUp);
    char count[COUNT_TEXT_SIZE];
    // Both texts are 13 characters long, the singular by its trailing blank, so the row's width
    // does not depend on which is chosen.
    int length = std::snprintf(count, sizeof count, "%*d %s", kCountWidth, systemCount,
                               systemCount <= 1 ? "System Found " : "Systems Found");
    // A count wider than its four columns is centred, so that the row
    // stays as wide as the table.
    int left = kCountLeft, right = kCountRight;
    // Up to 9999 the text is 4 + 1 + 13 = 18 characters and extra is 0. A count of 12345 makes it
    // 19, so 58 blanks remain, 29 on each side.
    int extra = length - (kCountWidth + 1 + static_cast<int>(sizeof "Systems Found") - 1);
    if (extra > 0) {
        int blanks = kCountLeft + kCountRight - extra;
        left = blanks / 2;
        right = blanks - left;
    }
    std::fprintf(out, "%s%*s%s%*s%s\n", glyphs.vertical, left, "", count, right, "",
                 glyphs.vertical);
    writeFullRule(out, glyphs, glyphs.bottomLeft, glyphs.bottomRight);
}
