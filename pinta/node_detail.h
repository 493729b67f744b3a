// A nodelist line as the node lookup reports it.
#ifndef PINTA_NODE_DETAIL_H
#define PINTA_NODE_DETAIL_H

#include <cstdint>

// Fixed-capacity fields, each always terminated; sizes include the terminator.
struct NodeDetail {
    char node[5];
    char name[40];
    char location[20];
    char sysop[40];
    char phone[16];
    char baud[5];
    char flags[40];
};

// Splits line (not changed) into the one NodeDetail record and returns it;
// the next call overwrites it. The keyword is dropped; underscores become
// blanks in every field but flags.
NodeDetail &parseNodeDetail(const char *line);

// Writes the labelled report of detail for zone:net/node to standard output,
// with the country line when -c asked for it.
void printNodeDetail(int32_t zone, int32_t net, int32_t node, const NodeDetail &detail);

#endif
