#include "name_search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "entry_json.h"
#include "failure_report.h"
#include "growing_array.h"
#include "kelvra.h"
#include "list_opening.h"
#include "lookup_settings.h"
#include "name_match.h"
#include "networks.h"
#include "node_address.h"
#include "node_detail.h"
#include "nodelist_session.h"
#include "nodelist_walk.h"
#include "pointlists.h"
#include "result_output.h"
#include "run_status.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

// Entries read between two updates of the in-place count.
const int64_t kCountStep = 4096;

enum {
    COUNT_TEXT_SIZE = 24,   // a 64-bit count
    MATCH_LINE_SIZE = 2048, // a match's line: its fields are shorter than a line each
    FIRST_LISTS_CAPACITY = 4,
};

bool fieldMatches(const char *field, const SearchNeedle &needle) {
    return holdsFoldedText(field, needle.text, needle.length);
}

bool entryMatches(const NodelistEntry &entry, const SearchNeedle &needle) {
    return fieldMatches(entry.name, needle) || fieldMatches(entry.location, needle) ||
           fieldMatches(entry.sysop, needle);
}

void showCount(int64_t read, ConsolePosition *position) {
    char shown[COUNT_TEXT_SIZE];
    int length = std::snprintf(shown, sizeof shown, "%lld", static_cast<long long>(read));
    showInPlace(shown, static_cast<std::size_t>(length), position);
}

// A list searched, with its zones, for the network of a point.
struct SearchedList {
    char domain[DOMAIN_SIZE];
    ZoneSet zones;
};

// What one search shares across the lists it reads.
struct Search {
    SearchNeedle needle;
    const char *text;
    bool withDomains; // more than one network is searched: every address names its own
    ResultOutput output;
    int64_t found;
    bool readFailed, closeFailed;
    SearchedList *lists; // with -p: every list searched, in order
    std::size_t listCount, listCapacity;
};

// The status display of one list's search: its name and the count of the
// entries read, in place until the matches scroll the screen.
struct ListStatus {
    ConsolePosition position;
    bool inPlace;
};

void startListStatus(const Search &search, const char *displayName, ListStatus *status) {
    statusNodelistName(displayName);
    statusText("  Searching for \"");
    statusText(search.text);
    statusText("\": ");
    rememberStatusPosition(&status->position);
    status->inPlace = true;
}

// Before a match is written.
void leaveStatusForMatch(ListStatus *status) {
    if (status->inPlace && outputSharesTheTerminal()) {
        // The matches scroll the screen: the in-place count ends here.
        startOwnLine();
        status->inPlace = false;
    }
}

// Writes a match: entry of zone:net/node (or of its point, when not 0), of
// the network of domain.
void printMatch(const Search &search, const char *domain, int32_t zone, int32_t net, int32_t node,
                int32_t point, const NodelistEntry &entry) {
    const char *country = lookupSettings.countryEnabled ? countryOfPhone(entry.phone) : nullptr;
    if (lookupSettings.json) {
        JsonEntry json = {zone,    net,  node, domain, &entry, lookupSettings.countryEnabled,
                          country, point};
        writeJsonEntry(resultStream(), json);
        return;
    }
    char address[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    formatPointAddress(address, zone, net, node, point, search.withDomains ? domain : nullptr);
    // As "%-16s %-6s %-30s %-24s %s" and "  %s" for the country.
    static char text[MATCH_LINE_SIZE];
    TextBuilder line = textBuilderOf(text);
    appendPadded(&line, address, 16);
    appendBytes(&line, " ", 1);
    appendPadded(&line, nodeKindName(entry.kind), 6);
    appendBytes(&line, " ", 1);
    appendPadded(&line, entry.name, 30);
    appendBytes(&line, " ", 1);
    appendPadded(&line, entry.location, 24);
    appendBytes(&line, " ", 1);
    appendText(&line, entry.sysop);
    if (lookupSettings.countryEnabled) {
        appendBytes(&line, "  ", 2);
        appendText(&line, country ? country : "<Unknown>");
    }
    appendBytes(&line, "\n", 1);
    // One thread writes: the stream needs no lock for each line.
    fwrite_unlocked(line.text, 1, line.used, resultStream());
}

// With -p, the zones of the session's list are kept as it is searched: the
// walk's set, or NULL without -p.
ZoneSet *keepZones(Search *search, const NodelistSession &session) {
    if (!pointlistsNamed())
        return nullptr;
    if (!roomForItem(&search->lists, search->listCount, &search->listCapacity,
                     FIRST_LISTS_CAPACITY))
        endOutOfMemory("pinta", STATUS_CANNOT_OPEN);
    SearchedList &list = search->lists[search->listCount++];
    list = SearchedList{};
    joinTexts(list.domain, sizeof list.domain, session.domain, "");
    return &list.zones;
}

// Searches the session's nodelist, from its start or the seek, and closes it.
void searchList(Search *search, NodelistSession *session) {
    refuseNodelistAsOutput(session, STDOUT_FILENO, "standard output");
    startRun(session, lookupSettings.seekPercent);
    ListStatus status;
    startListStatus(*search, session->displayName, &status);

    NodelistWalk walk = startWalk(session);
    walk.counting = displayShown();
    walk.zones = keepZones(search, *session);
    // The lines found show neither baud nor flags; JSON shows every field.
    walk.throughPhone = !lookupSettings.json;
    const EntryFilter filter = needleFilter(search->needle);
    static AddressedEntry entry;
    int64_t shown = 0;
    while (resultWritten(&search->output) && nextEntry(session, &walk, &entry, &filter)) {
        if (status.inPlace && walk.read - shown >= kCountStep) {
            shown = walk.read;
            showCount(shown, &status.position);
        }
        if (!entryMatches(entry.entry, search->needle))
            continue;
        leaveStatusForMatch(&status);
        printMatch(*search, session->domain, entry.zone, entry.net, entry.node, 0, entry.entry);
        ++search->found;
    }
    if (status.inPlace)
        showCount(walk.read, &status.position);
    search->readFailed = search->readFailed || nodelistReadFailed(session);
    search->closeFailed = closeNodelist(session) != 0 || search->closeFailed;
}

// The network of a point of zone: the first list searched that has a Zone
// line for it, as a lookup would find it, else the first list searched.
const char *domainOfZone(const Search &search, int32_t zone) {
    for (std::size_t i = 0; i < search.listCount; ++i) {
        if (holdsZone(search.lists[i].zones, zone))
            return search.lists[i].domain;
    }
    return search.lists[0].domain;
}

// The search of one pointlist, its points read as they come.
struct PointSearch {
    Search *search;
    ListStatus status;
    int64_t read;
};

void startPointlist(const Pointlist &list, void *context) {
    PointSearch *points = static_cast<PointSearch *>(context);
    startListStatus(*points->search, list.displayName, &points->status);
    points->read = 0;
}

void searchPoint(const PointEntry &point, void *context) {
    PointSearch *points = static_cast<PointSearch *>(context);
    Search *search = points->search;
    ++points->read;
    if (!resultWritten(&search->output) || !entryMatches(point.entry, search->needle))
        return;
    leaveStatusForMatch(&points->status);
    printMatch(*search, domainOfZone(*search, point.zone), point.zone, point.net, point.node,
               point.point, point.entry);
    ++search->found;
}

void endPointlist(const Pointlist &, void *context) {
    PointSearch *points = static_cast<PointSearch *>(context);
    if (points->status.inPlace)
        showCount(points->read, &points->status.position);
}

// Searches every pointlist, after the nodelists.
void searchPointlists(Search *search) {
    PointSearch points = {search, {}, 0};
    const PointVisitor visitor = {startPointlist, searchPoint, endPointlist, &points};
    search->readFailed = !visitPoints(visitor) || search->readFailed;
}

} // namespace

int runNameSearch(const char *text) {
    static NodelistSession session;
    static Search search;
    static NetworkLists networks;
    makeSearchNeedle(text, &search.needle);
    search.text = text;
    search.output = standardResultOutput();

    // A search writes many lines: buffered as grep's, unlike the one report.
    bufferResultOutput(&search.output);
    // Without -i every network of the directory is searched, FidoNet's first.
    ListOpening opening = tryOpenNodelist(&session, lookupSettings.nodelistBase);
    if (!lookupSettings.nodelistBase)
        scanOtherNetworks(&networks);
    std::size_t lists = (opening == LIST_OPENED ? 1 : 0) + networks.count;
    if (lists == 0)
        endForMissingList(opening);
    search.withDomains = lists > 1;
    if (search.withDomains || pointlistsNamed())
        cutStatusAtRowEnd(); // each list's status follows the last one's on its row
    if (opening == LIST_OPENED)
        searchList(&search, &session);
    for (std::size_t i = 0; i < networks.count; ++i) {
        reportPassedOver(networks.scan, networks.lists[i].newest->stem);
        openFoundList(&session, networks.scan, networks.lists[i].newest);
        searchList(&search, &session);
    }
    freeOtherNetworks(&networks);
    if (pointlistsNamed())
        searchPointlists(&search);
    std::free(search.lists);
    if (displayShown()) {
        startOwnLine();
        std::fprintf(errorStream(), "%lld %s found\n", static_cast<long long>(search.found),
                     search.found == 1 ? "system" : "systems");
    }
    bool written = finishResultOutput(&search.output);
    if (!written)
        return STATUS_OUTPUT_FAILED;
    if (search.readFailed || lookupSettings.countryReadFailed)
        return STATUS_READ_FAILED;
    if (search.closeFailed)
        return STATUS_CLOSE_FAILED;
    return search.found == 0 ? STATUS_NONE_FOUND : STATUS_DONE;
}
