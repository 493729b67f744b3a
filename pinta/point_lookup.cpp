/*
 * Finds one point by having visitPoints hand every listed point to reportFirstListing, which
 * writes the first match. The request and the found flag travel in a PointReport behind the
 * visitor's context pointer.
 */
#include "point_lookup.h"

#include <cstdio>

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_detail.h"
#include "pointlists.h"
#include "terminal_output.h"

namespace {

struct PointReport {
    const FtnAddress *address;
    const char *domain; // the point's network's
    bool namesNetwork;
    // NULL when the nodelist does not hold the boss; the report then gives the boss's address
    // without a name.
    const NodelistEntry *boss;
    bool found;
};

// Reports the first listing of the point asked for.
void reportFirstListing(const PointEntry &point, void *context) {
    PointReport *report = static_cast<PointReport *>(context);
    const FtnAddress &wanted = *report->address;
    // A visitor cannot stop the reading, so points keep coming after the match; the found flag
    // keeps a second listing from being reported.
    if (report->found || point.point != wanted.point || point.node != wanted.node ||
        point.net != wanted.net || point.zone != wanted.zone)
        return;
    report->found = true;
    if (lookupSettings.json)
        printNodeJson(point.zone, point.net, point.node, report->domain, point.entry, point.point);
    else
        printPointDetail(point, report->namesNetwork ? report->domain : nullptr,
                         report->boss ? report->boss->name : nullptr);
}

} // namespace

bool reportPoint(const FtnAddress &address, const NodelistSession &session, bool namesNetwork,
                 const NodelistEntry *boss, bool *read) {
    // In noisy mode the report first ends the status line and leaves a blank one.
    if (NOISYMODE)
        std::fputs("\n\n", resultStream());
    PointReport report = {&address, session.domain, namesNetwork, boss, false};
    *read = visitPoints({nullptr, reportFirstListing, nullptr, &report});
    // Under -j a missing point writes nothing, and only the returned false tells the caller.
    if (!report.found && !lookupSettings.json)
        std::fputs("No entry found\n", resultStream());
    return report.found;
}
