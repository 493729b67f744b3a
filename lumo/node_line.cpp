/*
 * Fills one shared record from a split entry; a caller that needs two records at once must copy
 * the first.
 */
#include "node_line.h"

#include "text_scan.h"

namespace {

NodeLine record;

} // namespace

NodeLine &nodeLineOf(const NodelistEntry &entry) {
    // Every field is set anew, so nothing of the previous entry remains.
    record.kind = entry.kind;
    setField(record.node, entry.number);
    setField(record.name, entry.name);
    setField(record.location, entry.location);
    setField(record.sysop, entry.sysop);
    setField(record.phone, entry.phone);
    setField(record.baud, entry.baud);
    setField(record.flags, entry.flags);
    return record;
}

NodeLine &parseNodeLine(const char *line) {
    static NodelistEntry entry;
    splitEntry(line, &entry);
    return nodeLineOf(entry);
}
