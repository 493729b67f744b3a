#include "node_lookup.h"

#include <cstdio>

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_detail.h"
#include "text_scan.h"

namespace {

void report(int32_t zone, int32_t net, int32_t node, const NodeDetail &detail) {
    if (lookupSettings.json)
        printNodeJson(zone, net, node, entryKindName(entryKindOfLine(BUF)), detail);
    else
        printNodeDetail(zone, net, node, detail);
}

// The report's messages; JSON has none, an entry not found being no line.
void say(const char *message) {
    if (!lookupSettings.json)
        std::fputs(message, stdout);
}

} // namespace

void lookupNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node) {
    // In noisy mode the message first ends the status line and leaves a blank one.
    if (!findNet(session, zone, net)) {
        say(NOISYMODE ? "\n\n No entry found\n" : " No entry found\n");
        return;
    }
    if (NOISYMODE)
        std::fputs("\n\n", stdout);
    if (node == 0) {
        report(zone, net, 0, parseNodeDetail(BUF));
        return;
    }
    while (nextNetLine(session)) {
        const NodeDetail &detail = parseNodeDetail(BUF);
        if (leadingDecimal(detail.node) == node) {
            report(zone, net, node, detail);
            return;
        }
    }
    say("No entry found\n");
}
