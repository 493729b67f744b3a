#include "node_lookup.h"

#include <cstdio>

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_detail.h"

namespace {

void report(int32_t zone, int32_t net, int32_t node, const NodelistEntry &entry) {
    if (lookupSettings.json)
        printNodeJson(zone, net, node, entry);
    else
        printNodeDetail(zone, net, node, entry);
}

// The report's messages; JSON has none, an entry not found being no line.
void say(const char *message) {
    if (!lookupSettings.json)
        std::fputs(message, stdout);
}

} // namespace

bool lookupNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node) {
    static NodelistEntry entry;
    // In noisy mode the message first ends the status line and leaves a blank one.
    if (!findNet(session, zone, net)) {
        say(NOISYMODE ? "\n\n No entry found\n" : " No entry found\n");
        return false;
    }
    if (NOISYMODE)
        std::fputs("\n\n", stdout);
    if (node == 0) {
        splitEntry(BUF, &entry);
        report(zone, net, 0, entry);
        return true;
    }
    while (nextNetLine(session)) {
        splitEntry(BUF, &entry);
        if (entryNumber(entry) == node) {
            report(zone, net, node, entry);
            return true;
        }
    }
    say("No entry found\n");
    return false;
}
