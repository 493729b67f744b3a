#include "list_table.h"

#include <cstring>
#include <ctime>

#include "box_rows.h"
#include "product.h"

namespace {

enum {
    DATE_TEXT_SIZE = 69,     // "%b %d %Y %H:%M:%S" has 20 characters
    ZONE_NET_TEXT_SIZE = 32, // two 32-bit numbers and a colon
};

const int kInnerWidth = 77;
const int kTitleColumn = 24; // within the columns between the edges, from 0
const int kColumnCount = 6;
const int kNarrowNode = 4, kWideNode = 5;
const int kNarrowBaud = 4, kWideBaud = 6;
const int kNameWidth = 21, kAreaWidth = 7, kSysopWidth = 21, kPhoneWidth = 15;
const char kNameHeading[] = "      BBS Name       ";
const char kPhoneHeading[] = "     Phone     ";

struct Columns {
    int node, name, area, sysop, phone, baud;
};

Columns columnsOf(const TableLayout &layout) {
    return {layout.nodeWidth, kNameWidth - (layout.nodeWidth - kNarrowNode),  kAreaWidth,
            kSysopWidth,      kPhoneWidth - (layout.baudWidth - kNarrowBaud), layout.baudWidth};
}

int clampWidth(int width, int narrowest, int widest) {
    return width < narrowest ? narrowest : width > widest ? widest : width;
}

void writeFullRule(FILE *out, const BoxGlyphs &glyphs, const char *left, const char *right) {
    BoxText line = {};
    appendEdgeRow(&line, glyphs, left, right, kInnerWidth);
    writeBoxText(&line, out);
}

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
    return {kNarrowNode, kNarrowBaud};
}

void fitTableRow(TableLayout *layout, const NodeLine &record) {
    int node = clampWidth(static_cast<int>(std::strlen(record.node)), kNarrowNode, kWideNode);
    int baud = clampWidth(static_cast<int>(std::strlen(record.baud)), kNarrowBaud, kWideBaud);
    if (node > layout->nodeWidth)
        layout->nodeWidth = node;
    if (baud > layout->baudWidth)
        layout->baudWidth = baud;
}

void printListHeader(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     const char *name, int32_t zone, int32_t net) {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    char date[DATE_TEXT_SIZE] = "";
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
    std::fprintf(out, "%s%-8s%24s%-12s%12s%21s%s\n", v, zoneNet, "", name, "", date, v);
    writeColumnRule(out, glyphs, layout, glyphs.teeDown);
    std::fprintf(out, "%s%*s%s%.*s%s Area  %s     Sysop Name      %s%.*s%s%*s%s\n", v, c.node,
                 "Node", v, c.name, kNameHeading, v, v, v, c.phone, kPhoneHeading, v, c.baud,
                 "Baud", v);
    writeColumnRule(out, glyphs, layout, glyphs.cross);
}

void printTableRow(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                   const NodeLine &record) {
    Columns c = columnsOf(layout);
    const char *v = glyphs.vertical;
    std::fprintf(out, "%s%*s%s%-*.*s%s%-7s%s%-21s%s%*.*s%s%*s%s\n", v, c.node, record.node, v,
                 c.name, c.name, record.name, v, record.location, v, record.sysop, v, c.phone,
                 c.phone, record.phone, v, c.baud, record.baud, v);
}

void printListFooter(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     int32_t systemCount) {
    writeColumnRule(out, glyphs, layout, glyphs.teeUp);
    std::fprintf(out, "%s%28s%4d %s%31s%s\n", glyphs.vertical, "", systemCount,
                 systemCount <= 1 ? "System Found " : "Systems Found", "", glyphs.vertical);
    writeFullRule(out, glyphs, glyphs.bottomLeft, glyphs.bottomRight);
}
