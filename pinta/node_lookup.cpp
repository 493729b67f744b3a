#include "node_lookup.h"

#include <cstdio>

#include "kelvra.h"
#include "node_detail.h"
#include "text_scan.h"

void lookupNode(NodelistSession *session, int32_t zone, int32_t net, int32_t node) {
    // In noisy mode the message first ends the status line and leaves a blank one.
    const char *prefix = NOISYMODE ? "\n\n " : " ";
    if (!findNet(session, zone, net)) {
        std::printf("%sNo entry found\n", prefix);
        return;
    }
    if (NOISYMODE)
        std::fputs("\n\n", stdout);
    if (node == 0) {
        printNodeDetail(zone, net, 0, parseNodeDetail(BUF));
        return;
    }
    while (nextNetLine(session)) {
        const NodeDetail &detail = parseNodeDetail(BUF);
        if (leadingDecimal(detail.node) == node) {
            printNodeDetail(zone, net, node, detail);
            return;
        }
    }
    std::fputs("No entry found\n", stdout);
}
