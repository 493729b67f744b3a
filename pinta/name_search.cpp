#include "name_search.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_detail.h"
#include "nodelist_session.h"
#include "output_result.h"
#include "run_status.h"
#include "status_line.h"
#include "text_scan.h"

namespace {

// Entries read between two updates of the in-place count.
const int64_t kCountStep = 4096;

struct Needle {
    char text[KELVRA_LINE_SIZE];
    std::size_t length;
};

inline char folded(char c) {
    return c == '_' ? ' ' : asciiLower(c);
}

bool lineMayMatch(const char *line, std::size_t length, const void *context) {
    const Needle *needle = static_cast<const Needle *>(context);
    return holdsFolded(line, length, needle->text, needle->length);
}

bool fieldMatches(const char *field, const Needle &needle) {
    return holdsFolded(field, std::strlen(field), needle.text, needle.length);
}

void showCount(int64_t read, const ConsolePosition *position) {
    char shown[24];
    int length = std::snprintf(shown, sizeof shown, "%lld", static_cast<long long>(read));
    showInPlace(shown, static_cast<std::size_t>(length), position);
}

void printMatch(const NodelistEntry &entry, const NodeDetail &detail) {
    const char *kind = entryKindName(entry.kind);
    if (lookupSettings.json) {
        printNodeJson(entry.zone, entry.net, entry.node, kind, detail);
        return;
    }
    char address[48];
    std::snprintf(address, sizeof address, "%d:%d/%d", entry.zone, entry.net, entry.node);
    std::printf("%-16s %-6s %-30s %-24s %s", address, kind, detail.name, detail.location,
                detail.sysop);
    if (lookupSettings.countryEnabled) {
        const char *country = countryOfDetail(detail);
        std::printf("  %s", country ? country : "<Unknown>");
    }
    std::fputs("\n", stdout);
}

} // namespace

char *foldSearchText(char *text) {
    for (char *p = text; *p; ++p)
        *p = folded(*p);
    return text;
}

bool holdsFolded(const char *field, std::size_t length, const char *needle,
                 std::size_t needleLength) {
    if (needleLength == 0)
        return true;
    if (length < needleLength)
        return false;
    const char first = needle[0];
    for (std::size_t at = 0; at + needleLength <= length; ++at) {
        if (folded(field[at]) != first)
            continue;
        std::size_t i = 1;
        while (i < needleLength && folded(field[at + i]) == needle[i])
            ++i;
        if (i == needleLength)
            return true;
    }
    return false;
}

int runNameSearch(const char *text) {
    static NodelistSession session;
    static Needle needle;
    std::snprintf(needle.text, sizeof needle.text, "%s", text);
    foldSearchText(needle.text);
    needle.length = std::strlen(needle.text);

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
    NodelistWalk walk = {};
    NodelistEntry entry;
    int64_t found = 0, shown = 0;
    bool inPlace = true;
    bool lineOpen = NOISYMODE != 0;
    while (resultWritten(&output) && nextEntry(&session, &walk, &entry, lineMayMatch, &needle)) {
        if (inPlace && walk.read - shown >= kCountStep) {
            shown = walk.read;
            showCount(shown, &position);
        }
        const NodeDetail &detail = parseNodeDetail(BUF);
        if (!fieldMatches(detail.name, needle) && !fieldMatches(detail.location, needle) &&
            !fieldMatches(detail.sysop, needle))
            continue;
        if (resultsShareTheTerminal() && statusLineOpen()) {
            // The matches scroll the screen: the in-place count ends here.
            std::fputs("\n", stdout);
            statusLineEnded();
            inPlace = lineOpen = false;
        }
        printMatch(entry, detail);
        ++found;
    }
    if (inPlace)
        showCount(walk.read, &position);
    if (NOISYMODE) {
        std::fprintf(stderr, "%s%lld %s found\n", lineOpen ? "\n" : "",
                     static_cast<long long>(found), found == 1 ? "system" : "systems");
        statusLineEnded();
    }
    noteTerminalOutput(stdout, '\n');
    int status = endRun(&session, &output, lookupSettings.countryReadFailed);
    if (status == STATUS_DONE && found == 0)
        return STATUS_NONE_FOUND;
    return status;
}
