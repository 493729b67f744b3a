// A nodelist line as the node lookup reports it.
#ifndef PINTA_NODE_DETAIL_H
#define PINTA_NODE_DETAIL_H

#include <cstdint>

#include "node_fields.h"

// Every field whole within the line's first 255 characters, always
// terminated.
struct NodeDetail {
    char node[NODE_WORK_SIZE];
    char name[NODE_WORK_SIZE];
    char location[NODE_WORK_SIZE];
    char sysop[NODE_WORK_SIZE];
    char phone[NODE_WORK_SIZE];
    char baud[NODE_WORK_SIZE];
    char flags[NODE_WORK_SIZE];
};

// Splits line (not changed) into the one NodeDetail record and returns it;
// the next call overwrites it. The keyword is dropped; underscores become
// blanks in every field but flags.
NodeDetail &parseNodeDetail(const char *line);

// Writes the labelled report of detail for zone:net/node to standard output,
// with the country line when -c asked for it.
void printNodeDetail(int32_t zone, int32_t net, int32_t node, const NodeDetail &detail);

// Writes detail as one line of JSON to standard output, kind being the
// line's keyword ("" for an ordinary node), with its country under -c.
void printNodeJson(int32_t zone, int32_t net, int32_t node, const char *kind,
                   const NodeDetail &detail);

// The country of a phone field under -c, underscores as blanks, or NULL.
const char *countryOfPhone(const char *phone);

#endif
