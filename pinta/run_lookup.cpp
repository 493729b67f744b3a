#include "run_lookup.h"

#include <cstdio>
#include <unistd.h>

#include "kelvra.h"
#include "list_opening.h"
#include "lookup_settings.h"
#include "networks.h"
#include "node_lookup.h"
#include "nodelist_session.h"
#include "result_output.h"
#include "run_status.h"

int runLookup(const FtnAddress &address) {
    static NodelistSession session;
    static NetworkChoice choice;
    int32_t zone = address.zone, net = address.net, node = address.node;
    chooseNetwork(&choice, domainOf(address), lookupSettings.nodelistBase,
                  lookupSettings.seekPercent);
    // The report names the network when the address did, or when another
    // network's list had the zone.
    bool namesNetwork = domainOf(address) != nullptr;
    ListOpening opening = tryOpenNodelist(&session, choice.base);
    if (opening != LIST_OPENED) {
        if (!(choice.othersMayHaveIt && openNetworkWithZone(&session, zone)))
            endForMissingList(opening);
        namesNetwork = true;
    }
    refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
    startRun(&session, lookupSettings.seekPercent);
    Lookup lookup = lookupNode(&session, zone, net, node, namesNetwork);
    if (lookup == LOOKUP_NO_ZONE && choice.othersMayHaveIt && opening == LIST_OPENED &&
        openNetworkWithZone(&session, zone)) {
        refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
        lookup = lookupNode(&session, zone, net, node, true);
    }
    if (lookup == LOOKUP_NO_ZONE)
        sayNoSection();
    bool found = lookup == LOOKUP_REPORTED;
    ResultOutput output = standardResultOutput();
    int status = endRun(&session, &output, lookupSettings.countryReadFailed);
    // JSON writes nothing for a node that is not there: the status tells.
    if (lookupSettings.json && !found && status == STATUS_DONE)
        return STATUS_NONE_FOUND;
    return status;
}
