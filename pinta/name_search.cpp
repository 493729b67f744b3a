#include "name_search.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "entry_json.h"
#include "kelvra.h"
#include "lookup_settings.h"
#include "name_match.h"
#include "node_address.h"
#include "node_detail.h"
#include "nodelist_session.h"
#include "output_result.h"
#include "run_status.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

// Entries read between two updates of the in-place count.
const int64_t kCountStep = 4096;

enum {
    COUNT_TEXT_SIZE = 24,                  // a 64-bit count
    SEARCH_OUTPUT_BUFFER_SIZE = 64 * 1024, // the matches written at a time
};

struct Needle {
    char text[KELVRA_LINE_SIZE];
    std::size_t length;
};

bool lineMayMatch(const char *line, std::size_t length, const void *context) {
    const Needle *needle = static_cast<const Needle *>(context);
    return holdsFolded(line, length, needle->text, needle->length);
}

bool fieldMatches(const char *field, const Needle &needle) {
    return holdsFolded(field, std::strlen(field), needle.text, needle.length);
}

bool entryMatches(const NodelistEntry &entry, const Needle &needle) {
    return fieldMatches(entry.name, needle) || fieldMatches(entry.location, needle) ||
           fieldMatches(entry.sysop, needle);
}

void showCount(int64_t read, ConsolePosition *position) {
    char shown[COUNT_TEXT_SIZE];
    int length = std::snprintf(shown, sizeof shown, "%lld", static_cast<long long>(read));
    showInPlace(shown, static_cast<std::size_t>(length), position);
}

void printMatch(const AddressedEntry &found) {
    const NodelistEntry &entry = found.entry;
    const char *country =
        lookupSettings.countryEnabled ? countryOfPhone(entry.phone) : nullptr;
    if (lookupSettings.json) {
        JsonEntry json = {found.zone, found.net, found.node, &entry,
                          lookupSettings.countryEnabled, country};
        writeJsonEntry(stdout, json);
        return;
    }
    char address[ADDRESS_TEXT_SIZE];
    formatAddress(address, found.zone, found.net, found.node);
    std::printf("%-16s %-6s %-30s %-24s %s", address, nodeKindName(entry.kind), entry.name,
                entry.location, entry.sysop);
    if (lookupSettings.countryEnabled)
        std::printf("  %s", country ? country : "<Unknown>");
    std::fputs("\n", stdout);
}

} // namespace

int runNameSearch(const char *text) {
    static NodelistSession session;
    static Needle needle;
    std::snprintf(needle.text, sizeof needle.text, "%s", text);
    foldSearchText(needle.text);
    needle.length = std::strlen(needle.text);

    // A search writes many lines: buffered as grep's, unlike the one report.
    static char buffer[SEARCH_OUTPUT_BUFFER_SIZE];
    std::setvbuf(stdout, buffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof buffer);
    openNodelist(&session, lookupSettings.nodelistBase);
    refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
    startRun(&session, lookupSettings.seekPercent);
    statusNodelistName(session.displayName);
    statusText("  Searching for \"");
    statusText(text);
    statusText("\": ");
    ConsolePosition position;
    rememberStatusPosition(&position);

    ResultOutput output = {stdout, "standard output", 0};
    NodelistWalk walk = startWalk(&session);
    static AddressedEntry entry;
    int64_t found = 0, shown = 0;
    bool inPlace = true;
    while (resultWritten(&output) && nextEntry(&session, &walk, &entry, lineMayMatch, &needle)) {
        if (inPlace && walk.read - shown >= kCountStep) {
            shown = walk.read;
            showCount(shown, &position);
        }
        if (!entryMatches(entry.entry, needle))
            continue;
        if (inPlace && outputSharesTheTerminal()) {
            // The matches scroll the screen: the in-place count ends here.
            startOwnLine();
            inPlace = false;
        }
        printMatch(entry);
        ++found;
    }
    if (inPlace)
        showCount(walk.read, &position);
    if (displayShown()) {
        startOwnLine();
        std::fprintf(stderr, "%lld %s found\n", static_cast<long long>(found),
                     found == 1 ? "system" : "systems");
    }
    int status = endRun(&session, &output, lookupSettings.countryReadFailed);
    if (status == STATUS_DONE && found == 0)
        return STATUS_NONE_FOUND;
    return status;
}
