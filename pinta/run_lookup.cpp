#include "run_lookup.h"

#include <cstdio>
#include <unistd.h>

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_lookup.h"
#include "nodelist_session.h"
#include "output_result.h"
#include "run_status.h"
#include "status_line.h"
#include "text_scan.h"

int runLookup(const NodeAddress &address) {
    static NodelistSession session;
    openNodelist(&session, lookupSettings.nodelistBase);
    refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
    startStatusLine();
    if (lookupSettings.seekPercent != 0)
        seekNodelist(&session, lookupSettings.seekPercent);
    lookupNode(&session, leadingDecimal(address.zone), leadingDecimal(address.net),
               leadingDecimal(address.node));
    noteTerminalOutput(stdout, '\n');
    ResultOutput output = {stdout, "standard output", 0};
    bool written = finishResultOutput(&output);
    int closed = closeNodelist(&session);
    if (!written)
        return STATUS_OUTPUT_FAILED;
    if (nodelistReadFailed(&session) || lookupSettings.countryReadFailed)
        return STATUS_READ_FAILED;
    return closed == 0 ? STATUS_DONE : STATUS_CLOSE_FAILED;
}
