#include "run_lookup.h"

#include <cstdio>
#include <unistd.h>

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_lookup.h"
#include "nodelist_session.h"
#include "output_result.h"
#include "run_status.h"
#include "text_scan.h"

int runLookup(const NodeAddress &address) {
    static NodelistSession session;
    openNodelist(&session, lookupSettings.nodelistBase);
    refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
    startRun(&session, lookupSettings.seekPercent);
    bool found = lookupNode(&session, leadingDecimal(address.zone), leadingDecimal(address.net),
                            leadingDecimal(address.node));
    ResultOutput output = {stdout, "standard output", 0};
    int status = endRun(&session, &output, lookupSettings.countryReadFailed);
    // JSON writes nothing for a node that is not there: the status tells.
    if (lookupSettings.json && !found && status == STATUS_DONE)
        return STATUS_NONE_FOUND;
    return status;
}
