#include "node_table.h"

#include <cstdlib>
#include <cstring>

#include "growing_array.h"

namespace {

enum {
    FIRST_RECORDS = 1024,
    FIRST_TEXT = 64 * 1024,
    FIRST_SLOTS = 2048, // a power of two, twice the records at most
};

uint64_t addressHash(std::size_t network, int32_t zone, int32_t net, int32_t node) {
    uint64_t hash = (uint64_t{static_cast<uint32_t>(zone)} << 32) ^
                    (uint64_t{static_cast<uint32_t>(net)} << 16) ^ static_cast<uint32_t>(node) ^
                    (uint64_t{network} << 56);
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdu;
    hash ^= hash >> 33;
    return hash;
}

bool isRecordOf(const NodeRecord &record, std::size_t network, int32_t zone, int32_t net,
                int32_t node) {
    return record.network == network && record.zone == zone && record.net == net &&
           record.node == node;
}

// The slot of that address: its record's, or the empty one where it goes.
std::size_t slotOf(const NodeTable &table, std::size_t network, int32_t zone, int32_t net,
                   int32_t node) {
    std::size_t mask = table.slotCount - 1;
    std::size_t slot = static_cast<std::size_t>(addressHash(network, zone, net, node)) & mask;
    while (table.slots[slot] != 0 &&
           !isRecordOf(table.records[table.slots[slot] - 1], network, zone, net, node))
        slot = (slot + 1) & mask;
    return slot;
}

// Doubles the slots (or makes the first) when the records fill half of
// them.
bool roomForSlot(NodeTable *table) {
    if (table->slotCount >= 2 * (table->count + 1))
        return true;
    std::size_t grown = table->slotCount ? 2 * table->slotCount : std::size_t{FIRST_SLOTS};
    if (grown > UINT32_MAX)
        return false;
    uint32_t *slots = static_cast<uint32_t *>(std::calloc(grown, sizeof *slots));
    if (!slots)
        return false;
    std::free(table->slots);
    table->slots = slots;
    table->slotCount = grown;
    for (std::size_t i = 0; i < table->count; ++i) {
        const NodeRecord &record = table->records[i];
        std::size_t slot = slotOf(*table, record.network, record.zone, record.net, record.node);
        table->slots[slot] = static_cast<uint32_t>(i + 1);
    }
    return true;
}

// Keeps length characters of text at the end of the table's text; returns
// where they begin, or false when memory runs out.
bool keepText(NodeTable *table, const char *text, std::size_t length, uint32_t *at) {
    if (length > UINT32_MAX - table->textUsed)
        return false;
    while (table->textCapacity - table->textUsed < length) {
        if (!roomForItem(&table->text, table->textCapacity, &table->textCapacity, FIRST_TEXT))
            return false;
    }
    std::memcpy(table->text + table->textUsed, text, length);
    *at = static_cast<uint32_t>(table->textUsed);
    table->textUsed += length;
    return true;
}

} // namespace

bool addNodeRecord(NodeTable *table, std::size_t network, int32_t zone, int32_t net, int32_t node,
                   const NodeHosts &hosts) {
    if (!roomForSlot(table))
        return false;
    std::size_t slot = slotOf(*table, network, zone, net, node);
    if (table->slots[slot] != 0) {
        NodeRecord &record = table->records[table->slots[slot] - 1];
        static NodeHosts joined;
        joined.length = 0;
        joined.text[0] = '\0';
        joined.tooLong = record.tooLong;
        joinNodeHosts(&joined, recordHosts(*table, record), record.hostsLength);
        joinNodeHosts(&joined, hosts.text, hosts.length);
        joined.tooLong = joined.tooLong || hosts.tooLong;
        if (joined.length > record.hostsLength &&
            !keepText(table, joined.text, joined.length, &record.hostsAt))
            return false;
        record.hostsLength = static_cast<uint16_t>(joined.length);
        record.tooLong = joined.tooLong;
        return true;
    }
    if (table->count >= UINT32_MAX - 1 ||
        !roomForItem(&table->records, table->count, &table->capacity, FIRST_RECORDS))
        return false;
    NodeRecord record = {zone,
                         net,
                         node,
                         0,
                         static_cast<uint16_t>(hosts.length),
                         static_cast<uint8_t>(network),
                         hosts.tooLong};
    if (!keepText(table, hosts.text, hosts.length, &record.hostsAt))
        return false;
    table->records[table->count++] = record;
    table->slots[slot] = static_cast<uint32_t>(table->count);
    return true;
}

const char *recordHosts(const NodeTable &table, const NodeRecord &record) {
    return table.text + record.hostsAt;
}

void freeNodeTable(NodeTable *table) {
    std::free(table->records);
    std::free(table->text);
    std::free(table->slots);
    *table = NodeTable{};
}
