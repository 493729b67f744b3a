#include "list_table.h"

#include <cstring>
#include <ctime>

#include "box_chars.h"
#include "text_builder.h"
#include "text_output.h"

namespace {

const int kInnerWidth = 77;
const int kColumnWidths[] = {4, 21, 7, 21, 15, 4};
const char kProgramTitle[] = "lumo/2 0.91";
const char kTitle[] = "Quorvane";
const int kTitleColumn = 24; // within the columns between the edges, from 0
const char kSecondTitle[] = "(Beta Beta)";

// Chosen once for the run's output, with the header.
const BoxGlyphs *tableGlyphs;

const BoxGlyphs &glyphsFor(FILE *out) {
    if (!tableGlyphs)
        tableGlyphs = &boxGlyphsFor(textOutputDescriptor(out));
    return *tableGlyphs;
}

void writeFullRule(FILE *out, const char *left, const char *right) {
    const BoxGlyphs &glyphs = glyphsFor(out);
    TextBuilder line = {};
    appendText(&line, left);
    appendRepeated(&line, glyphs.horizontal, kInnerWidth);
    appendText(&line, right);
    appendText(&line, "\n");
    writeText(&line, out);
}

void writeColumnRule(FILE *out, const char *joint) {
    const BoxGlyphs &glyphs = glyphsFor(out);
    TextBuilder line = {};
    appendText(&line, glyphs.leftTee);
    bool first = true;
    for (int width : kColumnWidths) {
        if (!first)
            appendText(&line, joint);
        first = false;
        appendRepeated(&line, glyphs.horizontal, width);
    }
    appendText(&line, glyphs.rightTee);
    appendText(&line, "\n");
    writeText(&line, out);
}

void writeTitleRow(FILE *out, const char *text, const char *title) {
    const BoxGlyphs &glyphs = glyphsFor(out);
    TextBuilder line = {};
    int used = static_cast<int>(std::strlen(text));
    appendText(&line, glyphs.vertical);
    appendText(&line, text);
    if (title) {
        appendBlanks(&line, kTitleColumn - used);
        appendText(&line, title);
        used = kTitleColumn + static_cast<int>(sizeof kTitle - 1);
    }
    appendBlanks(&line, kInnerWidth - used);
    appendText(&line, glyphs.vertical);
    appendText(&line, "\n");
    writeText(&line, out);
}

} // namespace

void printListHeader(FILE *out, const char *name, int32_t zone, int32_t net) {
    const BoxGlyphs &glyphs = glyphsFor(out);
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    char date[69] = "";
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%b %d %Y %H:%M:%S", &local);
    char zoneNet[32];
    std::snprintf(zoneNet, sizeof zoneNet, "%d:%d", zone, net);

    std::fputs("\n", out);
    writeFullRule(out, glyphs.topLeft, glyphs.topRight);
    writeTitleRow(out, kProgramTitle, kTitle);
    writeTitleRow(out, kSecondTitle, nullptr);
    writeFullRule(out, glyphs.leftTee, glyphs.rightTee);
    std::fprintf(out, "%s%-8s%24s%-12s%12s%21s%s\n", glyphs.vertical, zoneNet, "", name, "", date,
                 glyphs.vertical);
    writeColumnRule(out, glyphs.teeDown);
    const char *v = glyphs.vertical;
    std::fprintf(out,
                 "%sNode%s      BBS Name       %s Area  %s     Sysop Name      %s     Phone"
                 "     %sBaud%s\n",
                 v, v, v, v, v, v, v);
    writeColumnRule(out, glyphs.cross);
}

void printTableRow(FILE *out, const NodeLine &record) {
    const char *v = glyphsFor(out).vertical;
    std::fprintf(out, "%s%4s%s%-21s%s%-7s%s%-21s%s%15s%s%4s%s\n", v, record.node, v, record.name, v,
                 record.location, v, record.sysop, v, record.phone, v, record.baud, v);
}

void printListFooter(FILE *out, int32_t systemCount) {
    const BoxGlyphs &glyphs = glyphsFor(out);
    writeColumnRule(out, glyphs.teeUp);
    std::fprintf(out, "%s%28s%4d %s%31s%s\n", glyphs.vertical, "", systemCount,
                 systemCount <= 1 ? "System Found " : "Systems Found", "", glyphs.vertical);
    writeFullRule(out, glyphs.bottomLeft, glyphs.bottomRight);
}
