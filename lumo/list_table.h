// The boxed 79-column net table of -f.
#ifndef LUMO_LIST_TABLE_H
#define LUMO_LIST_TABLE_H

#include <cstdint>
#include <cstdio>

#include "node_line.h"

// Writes the title rows, the heading row with zone:net, the display name and
// the local date, and the column headings.
void printListHeader(FILE *out, const char *name, int32_t zone, int32_t net);

// Writes one row from record.
void printTableRow(FILE *out, const NodeLine &record);

// Writes the closing rule, the count row with systemCount, and the bottom edge.
void printListFooter(FILE *out, int32_t systemCount);

#endif
