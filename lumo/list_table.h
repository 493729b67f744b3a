// The boxed 79-column net table of -f.
#ifndef LUMO_LIST_TABLE_H
#define LUMO_LIST_TABLE_H

#include <cstdint>
#include <cstdio>

#include "box_chars.h"
#include "node_line.h"

// The widths of the Node, Baud and Phone columns: as wide as the longest
// node, baud and phone texts of the rows (Node 4 to 5, Baud 4 to 6, Phone 15
// to 20), so that no number and no phone number is cut. What they gain is
// taken from the BBS Name and Sysop Name columns, so the table stays 79
// columns wide.
struct TableLayout {
    int nodeWidth;
    int baudWidth;
    int phoneWidth;
};

// The layout of a table whose every column has its narrowest width.
TableLayout narrowestLayout();

// Widens layout for record's node and baud texts.
void fitTableRow(TableLayout *layout, const NodeLine &record);

// Writes the title rows, the heading row with zone:net, the display name and
// the local date, and the column headings.
void printListHeader(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     const char *name, int32_t zone, int32_t net);

// Writes one row from record.
void printTableRow(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                   const NodeLine &record);

// Writes the closing rule, the count row with systemCount, and the bottom edge.
void printListFooter(FILE *out, const BoxGlyphs &glyphs, const TableLayout &layout,
                     int32_t systemCount);

#endif
