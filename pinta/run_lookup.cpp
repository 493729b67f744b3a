#include "run_lookup.h"

#include <cstdio>
#include <unistd.h>

#include "kelvra.h"
#include "list_opening.h"
#include "lookup_settings.h"
#include "networks.h"
#include "node_lookup.h"
#include "nodelist_session.h"
#include "point_lookup.h"
#include "pointlists.h"
#include "result_output.h"
#include "run_status.h"

namespace {

// Looks for address in the session's list: a node is reported (or its
// message written); a point's boss is found without a word, its line
// split into *boss.
Lookup lookInList(NodelistSession *session, const FtnAddress &address, bool forPoint,
                  bool namesNetwork, NodelistEntry *boss) {
    if (forPoint)
        return findNode(session, address.zone, address.net, address.node, boss);
    return lookupNode(session, address.zone, address.net, address.node, namesNetwork);
}

} // namespace

int runLookup(const FtnAddress &address) {
    static NodelistSession session;
    static NetworkChoice choice;
    static NodelistEntry boss;
    // With -p a point is looked up in the pointlists and its boss in the
    // nodelist; without, the point part is passed over.
    bool forPoint = address.level == ADDRESS_POINT && pointlistsNamed();
    int32_t zone = address.zone;
    chooseNetwork(&choice, domainOf(address), lookupSettings.nodelistBase,
                  lookupSettings.seekPercent);
    // The report names the network when the address did, or when another
    // network's list had the zone.
    bool namesNetwork = domainOf(address) != nullptr;
    ListOpening opening = tryOpenNodelist(&session, choice.base);
    if (opening != LIST_OPENED) {
        if (!(choice.othersMayHaveIt && openNetworkWithZone(&session, zone)))
            endForMissingList(opening, domainOf(address));
        namesNetwork = true;
    }
    refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
    startRun(&session, lookupSettings.seekPercent);
    Lookup lookup = lookInList(&session, address, forPoint, namesNetwork, &boss);
    if (lookup == LOOKUP_NO_ZONE && choice.othersMayHaveIt && opening == LIST_OPENED &&
        openNetworkWithZone(&session, zone)) {
        refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
        namesNetwork = true;
        lookup = lookInList(&session, address, forPoint, namesNetwork, &boss);
    }
    bool found, pointsRead = true;
    if (forPoint) {
        found = reportPoint(address, session, namesNetwork,
                            lookup == LOOKUP_REPORTED ? &boss : nullptr, &pointsRead);
    } else {
        if (lookup == LOOKUP_NO_ZONE)
            sayNoSection();
        found = lookup == LOOKUP_REPORTED;
    }
    ResultOutput output = standardResultOutput();
    int status = endRun(&session, &output, lookupSettings.countryReadFailed || !pointsRead);
    // JSON writes nothing for a node that is not there, and a point asked
    // for is not its boss: the status tells.
    if ((lookupSettings.json || forPoint) && !found && status == STATUS_DONE)
        return STATUS_NONE_FOUND;
    return status;
}
