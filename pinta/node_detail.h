// A nodelist line as the node lookup reports it.
#ifndef PINTA_NODE_DETAIL_H
#define PINTA_NODE_DETAIL_H

#include <cstdint>

#include "nodelist_entry.h"
#include "pointlist.h"

// Every field whole within the line's first 255 characters, always
// terminated.
struct NodeDetail {
    char node[ENTRY_WORK_SIZE];
    char name[ENTRY_WORK_SIZE];
    char location[ENTRY_WORK_SIZE];
    char sysop[ENTRY_WORK_SIZE];
    char phone[ENTRY_WORK_SIZE];
    char baud[ENTRY_WORK_SIZE];
    char flags[ENTRY_WORK_SIZE];
};

// The one NodeDetail record filled from entry; the next call overwrites it.
NodeDetail &nodeDetailOf(const NodelistEntry &entry);

// Splits line (not changed) into the one NodeDetail record and returns it;
// the next call overwrites it. The keyword is dropped; underscores become
// blanks in every field but flags.
NodeDetail &parseNodeDetail(const char *line);

// Writes the labelled report of entry for zone:net/node (with "@domain"
// when domain is not NULL) to standard output: its Status line for every
// entry but an ordinary node's, its country line when -c asked for it.
void printNodeDetail(int32_t zone, int32_t net, int32_t node, const char *domain,
                     const NodelistEntry &entry);

// Writes the report of a point the same way, under its address (with
// "@domain" when domain is not NULL), its Status its keyword's (Pvt, Hold,
// Down) or Point, and after it its boss: "Boss: zone:net/node, NAME" with
// the name of the boss's system, or the boss's address alone when
// bossName is NULL (the nodelist does not hold the boss) or empty.
void printPointDetail(const PointEntry &point, const char *domain, const char *bossName);

// Writes entry, of the network of domain, as one line of JSON to standard
// output, with its country under -c; an entry of point (not 0) of the node
// as a point, with its boss.
void printNodeJson(int32_t zone, int32_t net, int32_t node, const char *domain,
                   const NodelistEntry &entry, int32_t point = 0);

// The country of a phone field under -c, underscores as blanks, or NULL.
const char *countryOfPhone(const char *phone);

#endif
