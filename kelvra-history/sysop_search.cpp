// sysop TEXT: every line whose sysop name holds the text, letter case
// aside and "_" as a blank, gathered address by address.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_json.h"
#include "entry_line.h"
#include "failure_report.h"
#include "growing_array.h"
#include "history_answers.h"
#include "history_settings.h"
#include "name_match.h"
#include "node_address.h"
#include "stored_lines.h"
#include "terminal_output.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

enum { FIRST_MATCHES = 64, SYSOP_LINE_SIZE = 1024 };

// An address whose sysop matched, over the lines that matched.
struct SysopMatch {
    // Points into the array runSysop allocates, which must neither move nor be freed until the
    // matches are written.
    const NetworkWeeks *lists;
    int32_t zone, net, node;
    int32_t first, last; // of the lines that matched; last kOpenEnd: the newest list's
    int64_t latest;      // the line that matched last, its id
    // The first date of the line in latest, kept so that addMatch can tell whether a further row
    // is newer.
    int32_t latestFirst;
};

struct SysopSearch {
    char text[ENTRY_WORK_SIZE]; // folded as the search folds it
    std::size_t length;
    SysopMatch *matches;
    std::size_t count, capacity;
};

// Reads the row the statement stands on, whose columns are in the order of searchNetwork's query.
bool addMatch(SysopSearch *search, const NetworkWeeks &lists, sqlite3_stmt *row) {
    int32_t zone = sqlite3_column_int(row, 1), net = sqlite3_column_int(row, 2),
            node = sqlite3_column_int(row, 3), first = sqlite3_column_int(row, 4),
            last = sqlite3_column_int(row, 5);
    int64_t id = sqlite3_column_int64(row, 0);
    // The lines come address by address: an address's match is the last one.
    SysopMatch *match = search->count > 0 ? &search->matches[search->count - 1] : nullptr;
    // Comparing the lists pointers is enough to tell networks apart, since each has its own
    // element in runSysop's array. Looking at the last match alone works because the query orders
    // the rows by address.
    if (match && match->lists == &lists && match->zone == zone && match->net == net &&
        match->node == node) {
        // The span runs from the earliest first to the latest last. If a name stood from 1990 to
        // 1992 and again from 1995 to 1996, the match says 1990 to 1996 and the gap is lost.
        match->first = std::min(match->first, first);
        match->last = std::max(match->last, last);
        // Only a later first date takes over; of two lines that begin on the same date the one met
        // first stays.
        if (first > match->latestFirst) {
            match->latestFirst = first;
            match->latest = id;
        }
        return true;
    }
    if (!roomForItem(&search->matches, search->count, &search->capacity, FIRST_MATCHES))
        return false;
    // The values follow the field order of SysopMatch; first goes in twice, the second time as
    // latestFirst.
    search->matches[search->count++] = {&lists, zone, net, node, first, last, id, first};
    return true;
}

// Gathers the matches of one network's lines. False after the failure's line.
bool searchNetwork(HistoryStore *store, const NetworkWeeks &lists, SysopSearch *search) {
    // The sysop's name is inside the text, so every line with a zone is read and tested here and
    // not by SQL. ORDER BY is what lets addMatch join the lines of one address.
    sqlite3_stmt *statement =
        prepareForNetwork(store,
                          "SELECT id, zone, net, node, first, last, text"
                          " FROM lines WHERE network = ?1 AND zone IS NOT NULL"
                          " ORDER BY zone, net, node",
                          lists.network.id);
    if (!statement)
        return false;
    bool row = false, read;
    while ((read = step(store, statement, &row)) && row) {
        std::size_t length;
        // Column 6 here, as place is not selected. The text needs no copy, because it is split and
        // searched before the next step.
        const char *text = columnText(statement, 6, &length);
        NodelistEntry entry;
        splitLineText(text, length, &entry);
        // addMatch runs only for a name that matched, so a true condition always means that memory
        // ran out.
        if (holdsFoldedText(entry.sysop, search->text, search->length) &&
            !addMatch(search, lists, statement)) {
            reportNoMemory(store->path);
            read = false;
            break;
        }
    }
    sqlite3_finalize(statement);
    return read;
}

// Date first, then domain and address. An address has one match per network, so the order does not
// hang on how the rows came in.
bool matchBefore(const SysopMatch &a, const SysopMatch &b) {
    if (a.first != b.first)
        return a.first < b.first;
    int domains = std::strcmp(a.lists->network.domain, b.lists->network.domain);
    if (domains != 0)
        return domains < 0;
    if (a.zone != b.zone)
        return a.zone < b.zone;
    return a.net != b.net ? a.net < b.net : a.node < b.node;
}

void writeMatch(const SysopMatch &match, const NodelistEntry &entry) {
    const NetworkWeeks &lists = *match.lists;
    char first[DATE_TEXT_SIZE], last[DATE_TEXT_SIZE];
    formatDate(match.first, first);
    // An open line has no last date of its own and is shown with its network's newest one. This
    // needs at least one list in a network that has lines.
    formatDate(match.last == kOpenEnd ? lists.dates[lists.count - 1] : match.last, last);
    if (historySettings.json) {
        char address[ADDRESS_TEXT_SIZE];
        formatAddress(address, match.zone, match.net, match.node);
        const JsonMember members[] = {{"domain", lists.network.domain, 0},
                                      {"address", address, 0},
                                      {"first", first, 0},
                                      {"last", last, 0}};
        JsonEntry json = {match.zone, match.net, match.node, lists.network.domain,
                          &entry,     false,     nullptr};
        writeJsonRecord(resultStream(), members, sizeof members / sizeof members[0], &json,
                        nullptr);
        return;
    }
    char text[SYSOP_LINE_SIZE];
    TextBuilder line = textBuilderOf(text);
    appendAddress(&line, match.zone, match.net, match.node, lists.network.domain);
    appendBytes(&line, "  ", 2);
    appendText(&line, first);
    appendBytes(&line, " to ", 4);
    appendText(&line, last);
    appendBytes(&line, "  ", 2);
    appendText(&line, entry.name);
    appendBytes(&line, "  ", 2);
    appendText(&line, entry.sysop);
    appendBytes(&line, "\n", 1);
    std::fwrite(line.text, 1, line.used, resultStream());
}

// Writes every match, oldest first, with the entry of its latest line.
bool writeMatches(HistoryStore *store, SysopSearch *search) {
    // Sorting has to wait until all networks are gathered: addMatch looks for the current address
    // at the end of the array.
    std::sort(search->matches, search->matches + search->count, matchBefore);
    // The gathering kept only ids, so the memory used does not grow with the texts; each is
    // fetched again here when its match is written.
    sqlite3_stmt *statement = prepare(store, "SELECT text FROM lines WHERE id = ?1");
    // If the statement could not be prepared, the loop is skipped, and finalizing a null statement
    // does nothing.
    bool written = statement != nullptr;
    for (std::size_t i = 0; i < search->count && written; ++i) {
        bool row = false;
        sqlite3_bind_int64(statement, 1, search->matches[i].latest);
        // The id came from this same store, so a missing row counts as a failure too.
        written = step(store, statement, &row) && row;
        if (written) {
            std::size_t length;
            const char *text = columnText(statement, 0, &length);
            NodelistEntry entry;
            splitLineText(text, length, &entry);
            writeMatch(search->matches[i], entry);
        }
        // SQLite refuses new bindings until a stepped statement is reset. It comes after
        // writeMatch because the column text does not outlive it.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return written;
}

} // namespace

int runSysop(const char *text) {
    static SysopSearch search;
    search = SysopSearch{};
    joinTexts(search.text, sizeof search.text, text, "");
    // Folding happens in place, and the length is taken from the folded text, the one
    // searchNetwork compares with.
    search.length = std::strlen(foldSearchText(search.text));
    HistoryStore store;
    StoreNetwork *networks;
    std::size_t networkCount;
    if (!openForAnswer(&store, &networks, &networkCount))
        return HISTORY_FAILED;
    // Zeroed, so the lists of networks not reached after a failure can go through
    // freeNetworkLists. The one more keeps the size above zero, so that null means no memory even
    // for a store without networks.
    NetworkWeeks *lists = static_cast<NetworkWeeks *>(std::calloc(networkCount + 1, sizeof *lists));
    bool failed = lists == nullptr;
    // A network's lists are read before its lines are searched, since the matches point to them
    // for the domain and the newest date.
    for (std::size_t n = 0; n < networkCount && !failed; ++n)
        failed = !readNetworkLists(&store, networks[n], &lists[n]) ||
                 !searchNetwork(&store, lists[n], &search);
    // Runs once for all networks, so the output is in date order across them, and before the lists
    // it reads are freed.
    failed = failed || !writeMatches(&store, &search);
    for (std::size_t n = 0; lists && n < networkCount; ++n)
        freeNetworkLists(&lists[n]);
    std::free(lists);
    std::free(search.matches);
    // count is a plain number in search and still holds after the matches are freed.
    bool found = search.count > 0;
    closeAnswer(&store, networks);
    return failed ? HISTORY_FAILED : found ? HISTORY_DONE : HISTORY_NONE_FOUND;
}
