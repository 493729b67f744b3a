// A nodelist line as the net lister sees it.
#ifndef LUMO_NODE_LINE_H
#define LUMO_NODE_LINE_H

#include <cstddef>
#include <cstdint>

typedef int32_t NodeKind;
enum : NodeKind {
    NODE_OTHER = 0,
    NODE_HUB = 1,
    NODE_DOWN = 2,
    NODE_PRIVATE = 3,
};

// Fixed-capacity fields, each always terminated; the sizes include the
// terminator. node and baud hold as much as the table's widest Node and
// Baud columns show; the other text fields are as wide as their columns.
struct NodeLine {
    NodeKind kind;
    char node[5 + 1];
    char name[21 + 1];
    char location[7 + 1];
    char sysop[21 + 1];
    char phone[15 + 1];
    char baud[6 + 1];
    char flags[29 + 1];
};

// Splits line (not changed) into the one NodeLine record and returns it; the
// next call overwrites it. Underscores become blanks in every field but flags.
NodeLine &parseNodeLine(const char *line);

// The kind that a keyword token names: Hub, Down or Pvt in any letter case.
NodeKind keywordKind(const char *token);

// Returns 1 when the record's flags hold MO (any letter case), else 0.
int hasMailOnlyFlag(const NodeLine &record);

#endif
