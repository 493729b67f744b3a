// The systems that get a node line, in the order they were listed, each
// with its hosts: a system listed again (the same address on a Zone and a
// Region line, or twice in a net) has the hosts of every listing joined on
// its first, as binkd would otherwise keep only those of its last line.
#ifndef KELVRA_BINKD_NODE_TABLE_H
#define KELVRA_BINKD_NODE_TABLE_H

#include <cstddef>
#include <cstdint>

#include "node_hosts.h"

// One listing of a system: 24 bytes, as a list may hold a million.
struct NodeRecord {
    int32_t zone, net, node;
    uint32_t network;     // the index of its network's list
    uint32_t hostsAt;     // its hosts' text, in the table's text
    uint16_t hostsLength; // at most BINKD_LINE_LIMIT
    bool tooLong;         // its hosts do not fit a line of binkd's
    bool repeated;        // an earlier listing holds its hosts now
};
static_assert(sizeof(NodeRecord) == 24, "a listing in 24 bytes");

struct NodeTable {
    NodeRecord *records;
    std::size_t count, capacity;
    char *text; // every record's hosts, one after another
    std::size_t textUsed, textCapacity;
};

// Adds a listing of the system zone:net/node (none of them negative) of
// network with hosts. Returns false, the table
// as it was, when memory runs out.
bool addNodeRecord(NodeTable *table, std::size_t network, int32_t zone, int32_t net, int32_t node,
                   const NodeHosts &hosts);

// Joins the hosts of every later listing of a system to its first, and
// marks the later ones repeated. Returns false when memory runs out.
bool joinRepeatedNodes(NodeTable *table);

// The hosts of record, as text of record.hostsLength characters.
const char *recordHosts(const NodeTable &table, const NodeRecord &record);

void freeNodeTable(NodeTable *table);

#endif
