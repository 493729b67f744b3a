/*
 * Keeps node listings as fixed-size records with their host text in one shared growing buffer, and
 * merges listings of one address. Adding only appends, so a caller can take back its latest
 * additions by restoring count and textUsed. joinRepeatedNodes belongs after the last addition: it
 * sorts small keys, not the records, which keep their listed order, and readers then skip the
 * records marked repeated.
 */
#include "node_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "growing_array.h"

namespace {

enum {
    FIRST_RECORDS = 1024,
    FIRST_TEXT = 64 * 1024,
};

// A listing's place among the others: by network and address, then in the
// order of the lists, so that a system's listings stand together, its
// first one first.
struct ListingKey {
    // Zone in the high 32 bits, net in the low: 2:5020 gives 2 * 4294967296 + 5020 = 8589939612,
    // so one comparison orders both.
    uint64_t zoneAndNet;
    uint32_t node;
    uint32_t network;
    // Position in table->records; it makes every key distinct, so std::sort, which is not stable,
    // still gives one order.
    uint32_t index;
};

bool keyBefore(const ListingKey &first, const ListingKey &second) {
    if (first.network != second.network)
        return first.network < second.network;
    if (first.zoneAndNet != second.zoneAndNet)
        return first.zoneAndNet < second.zoneAndNet;
    if (first.node != second.node)
        return first.node < second.node;
    return first.index < second.index;
}

bool sameSystem(const ListingKey &first, const ListingKey &second) {
    return first.network == second.network && first.zoneAndNet == second.zoneAndNet &&
           first.node == second.node;
}

// Keeps length characters of text at the end of the table's text; returns
// where they begin, or false when memory runs out.
bool keepText(NodeTable *table, const char *text, std::size_t length, uint32_t *at) {
    if (length == 0) { // a system without a host
        *at = 0;
        return true;
    }
    // Offsets are 32 bits wide; textUsed never passes UINT32_MAX, so the subtraction cannot wrap.
    if (length > UINT32_MAX - table->textUsed)
        return false;
    if (!roomForItems(&table->text, table->textUsed, length, &table->textCapacity, FIRST_TEXT))
        return false;
    std::memcpy(table->text + table->textUsed, text, length);
    *at = static_cast<uint32_t>(table->textUsed);
    table->textUsed += length;
    return true;
}

// Joins the hosts of the listings keys[from, to) of one system to the
// first's.
bool joinListings(NodeTable *table, const ListingKey *keys, std::size_t from, std::size_t to) {
    NodeRecord &first = table->records[keys[from].index];
    static NodeHosts joined;
    joined.length = 0;
    joined.text[0] = '\0';
    joined.tooLong = first.tooLong;
    joinNodeHosts(&joined, recordHosts(*table, first), first.hostsLength);
    for (std::size_t i = from + 1; i < to; ++i) {
        NodeRecord &later = table->records[keys[i].index];
        joinNodeHosts(&joined, recordHosts(*table, later), later.hostsLength);
        joined.tooLong = joined.tooLong || later.tooLong;
        later.repeated = true;
    }
    // The first listing's hosts go in first, so a longer result means a later listing added some:
    // "a" joined with "a;b" has 3 characters against 1, and new text is kept. At equal length the
    // old text still serves.
    if (joined.length > first.hostsLength &&
        !keepText(table, joined.text, joined.length, &first.hostsAt))
        return false;
    first.hostsLength = static_cast<uint16_t>(joined.length);
    first.tooLong = joined.tooLong;
    return true;
}

} // namespace

bool addNodeRecord(NodeTable *table, std::size_t network, int32_t zone, int32_t net, int32_t node,
                   const NodeHosts &hosts) {
    if (table->count >= UINT32_MAX ||
        !roomForItem(&table->records, table->count, &table->capacity, FIRST_RECORDS))
        return false;
    if (network > UINT32_MAX)
        return false;
    NodeRecord record = {zone,
                         net,
                         node,
                         static_cast<uint32_t>(network),
                         0,
                         static_cast<uint16_t>(hosts.length),
                         hosts.tooLong,
                         false};
    // The last step that can fail: the record is counted only once its text is kept, so a failure
    // leaves count and textUsed unchanged.
    if (!keepText(table, hosts.text, hosts.length, &record.hostsAt))
        return false;
    table->records[table->count++] = record;
    return true;
}

bool joinRepeatedNodes(NodeTable *table) {
    if (table->count < 2)
        return true;
    ListingKey *keys = static_cast<ListingKey *>(std::malloc(table->count * sizeof *keys));
    if (!keys)
        return false;
    for (std::size_t i = 0; i < table->count; ++i) {
        const NodeRecord &record = table->records[i];
        keys[i] = {uint64_t{static_cast<uint32_t>(record.zone)} << 32 |
                       static_cast<uint32_t>(record.net),
                   static_cast<uint32_t>(record.node), record.network, static_cast<uint32_t>(i)};
    }
    std::sort(keys, keys + table->count, keyBefore);
    bool joined = true;
    // Each turn takes one run of equal addresses: sorted keys A, A, B give [0, 2), which is
    // joined, then [2, 3), which is left alone.
    for (std::size_t from = 0, to; joined && from < table->count; from = to) {
        for (to = from + 1; to < table->count && sameSystem(keys[from], keys[to]); ++to) {
        }
        if (to - from > 1)
            joined = joinListings(table, keys, from, to);
    }
    std::free(keys);
    return joined;
}

// The text has no null character at its end, and the pointer holds only until text is added, which
// may move the buffer.
const char *recordHosts(const NodeTable &table, const NodeRecord &record) {
    return table.text + record.hostsAt;
}

void freeNodeTable(NodeTable *table) {
    std::free(table->records);
    std::free(table->text);
    *table = NodeTable{};
}
