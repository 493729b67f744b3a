// A nodelist line as the net lister's table shows it.
#ifndef LUMO_NODE_LINE_H
#define LUMO_NODE_LINE_H

#include <cstddef>
#include <cstdint>

#include "nodelist_entry.h"

// Fixed-capacity fields, each always terminated; the sizes include the
// terminator. node and baud hold as much as the table's widest Node and
// Baud columns show, phone as much as its widest Phone column; the other
// text fields are as wide as their columns.
struct NodeLine {
    NodeKind kind;
    char node[5 + 1];
    char name[21 + 1];
    char location[7 + 1];
    char sysop[21 + 1];
    char phone[20 + 1];
    char baud[6 + 1];
    char flags[29 + 1];
};

// The one NodeLine record filled from entry, each field cut to its
// capacity; the next call overwrites it.
NodeLine &nodeLineOf(const NodelistEntry &entry);

// Splits line (not changed) into the one NodeLine record and returns it; the
// next call overwrites it. Underscores become blanks in every field but flags.
NodeLine &parseNodeLine(const char *line);

#endif
