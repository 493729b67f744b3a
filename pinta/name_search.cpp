#include "name_search.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "entry_json.h"
#include "kelvra.h"
#include "list_opening.h"
#include "lookup_settings.h"
#include "name_match.h"
#include "networks.h"
#include "node_address.h"
#include "node_detail.h"
#include "nodelist_session.h"
#include "nodelist_walk.h"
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

// What one search shares across the lists it reads.
struct Search {
    SearchNeedle needle;
    const char *text;
    bool withDomains; // more than one network is searched: every address names its own
    ResultOutput output;
    int64_t found;
    bool readFailed, closeFailed;
};

void printMatch(const Search &search, const NodelistSession &session, const AddressedEntry &found) {
    const NodelistEntry &entry = found.entry;
    const char *country = lookupSettings.countryEnabled ? countryOfPhone(entry.phone) : nullptr;
    if (lookupSettings.json) {
        JsonEntry json = {found.zone,     found.net, found.node,
                          session.domain, &entry,    lookupSettings.countryEnabled,
                          country};
        writeJsonEntry(resultStream(), json);
        return;
    }
    char address[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    formatAddress(address, found.zone, found.net, found.node,
                  search.withDomains ? session.domain : nullptr);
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

// Searches the session's nodelist, from its start or the seek, and closes it.
void searchList(Search *search, NodelistSession *session) {
    refuseNodelistAsOutput(session, STDOUT_FILENO, "standard output");
    startRun(session, lookupSettings.seekPercent);
    statusNodelistName(session->displayName);
    statusText("  Searching for \"");
    statusText(search->text);
    statusText("\": ");
    ConsolePosition position;
    rememberStatusPosition(&position);

    NodelistWalk walk = startWalk(session);
    walk.counting = displayShown();
    const EntryFilter filter = needleFilter(search->needle);
    static AddressedEntry entry;
    int64_t shown = 0;
    bool inPlace = true;
    while (resultWritten(&search->output) && nextEntry(session, &walk, &entry, &filter)) {
        if (inPlace && walk.read - shown >= kCountStep) {
            shown = walk.read;
            showCount(shown, &position);
        }
        if (!entryMatches(entry.entry, search->needle))
            continue;
        if (inPlace && outputSharesTheTerminal()) {
            // The matches scroll the screen: the in-place count ends here.
            startOwnLine();
            inPlace = false;
        }
        printMatch(*search, *session, entry);
        ++search->found;
    }
    if (inPlace)
        showCount(walk.read, &position);
    search->readFailed = search->readFailed || nodelistReadFailed(session);
    search->closeFailed = closeNodelist(session) != 0 || search->closeFailed;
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
    if (search.withDomains)
        cutStatusAtRowEnd(); // each list's status follows the last one's on its row
    if (opening == LIST_OPENED)
        searchList(&search, &session);
    for (std::size_t i = 0; i < networks.count; ++i) {
        reportPassedOver(networks.scan, networks.lists[i].newest->stem);
        openFoundList(&session, networks.scan, networks.lists[i].newest);
        searchList(&search, &session);
    }
    freeOtherNetworks(&networks);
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
