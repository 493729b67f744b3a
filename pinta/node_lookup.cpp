#include "node_lookup.h"

#include <cstdio>

#include "kelvra.h"
#include "node_detail.h"
#include "nodelist_lines.h"
#include "section_hunt.h"
#include "text_scan.h"

void lookupNode(TextInput *nodelist, const char *name, int32_t zone, int32_t net, int32_t node) {
    // In noisy mode the message first ends the status line and leaves a blank one.
    const char *prefix = NOISYMODE ? "\n\n " : " ";
    if (NOISYMODE)
        std::fprintf(stderr, " >>> %s <<<", name);
    if (!huntSection("Zone", zone, nodelist, nullptr) ||
        !huntSection("Host", net, nodelist, "Zone")) {
        std::printf("%sNo entry found\n", prefix);
        return;
    }
    if (NOISYMODE)
        std::fputs("\n\n", stdout);
    if (node == 0) {
        printNodeDetail(zone, net, 0, parseNodeDetail(BUF));
        return;
    }
    while (readTextLine(nodelist, BUF, sizeof BUF)) {
        if (isCommentLine(BUF))
            continue;
        if (endsNet(BUF))
            break;
        const NodeDetail &detail = parseNodeDetail(BUF);
        if (leadingDecimal(detail.node) == node) {
            printNodeDetail(zone, net, node, detail);
            return;
        }
    }
    std::fputs("No entry found\n", stdout);
}
