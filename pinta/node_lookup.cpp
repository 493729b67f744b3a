#include "node_lookup.h"

#include <cstdio>

#include "kelvra.h"
#include "lookup_settings.h"
#include "net_lines.h"
#include "node_detail.h"
#include "terminal_output.h"

namespace {

// JSON always carries the session's domain; the labelled report shows it only when namesNetwork is
// set.
void report(const NodelistSession &session, int32_t zone, int32_t net, int32_t node,
            bool namesNetwork, const NodelistEntry &entry) {
    if (lookupSettings.json)
        printNodeJson(zone, net, node, session.domain, entry);
    else
        printNodeDetail(zone, net, node, namesNetwork ? session.domain : nullptr, entry);
}

// The report's messages; JSON has none, an entry not found being no line.
void say(const char *message) {
    if (!lookupSettings.json)
        std::fputs(message, resultStream());
}

// Finds node in the net that findNet found, by its whole number, up to
// where the net ends (node 0 is the net's first line, in BUF); true with
// its line split into *entry.
bool findInNet(NodelistSession *session, int32_t node, NodelistEntry *entry) {
    if (node == 0) {
        splitEntry(BUF, entry);
        return true;
    }
    while (nextNetLine(session)) {
        splitEntry(BUF, entry);
        if (entryNumber(*entry) == node)
            return true;
    }
    return false;
}

} // namespace

void sayNoSection() {
    // In noisy mode the message first ends the status line and leaves a blank one.
    say(NOISYMODE ? "\n\n No entry found\n" : " No entry found\n");
}

Lookup lookupNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node,
                  bool namesNetwork) {
    static NodelistEntry entry;
    if (!findNet(session, zone, net)) {
        if (!session->zoneFound)
            return LOOKUP_NO_ZONE;
        sayNoSection();
        return LOOKUP_NOT_THERE;
    }
    if (NOISYMODE)
        std::fputs("\n\n", resultStream());
    if (!findInNet(session, node, &entry)) {
        say("No entry found\n");
        return LOOKUP_NOT_THERE;
    }
    report(*session, zone, net, node, namesNetwork, entry);
    return LOOKUP_REPORTED;
}

Lookup findNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node,
                NodelistEntry *entry) {
    if (!findNet(session, zone, net))
        return session->zoneFound ? LOOKUP_NOT_THERE : LOOKUP_NO_ZONE;
    return findInNet(session, node, entry) ? LOOKUP_REPORTED : LOOKUP_NOT_THERE;
}
