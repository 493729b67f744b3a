/*
 * Turns the rows of the history store into arrays the answers can work on, and matches the lines
 * of two lists against each other. An answer calls openForAnswer, reads lists and lines, and ends
 * with closeAnswer, which also frees the networks. To compare two lists, the lines first go
 * through splitStoredLine for their shown hash, then, ordered by address with the older list's
 * first, through pairStoredLines. The readers finalize the statement they work on and leave their
 * arrays in a state the matching free function accepts, even after a failure.
 */
#include "stored_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "entry_json.h"
#include "entry_line.h"
#include "entry_pairing.h"
#include "failure_report.h"
#include "growing_array.h"
#include "history_settings.h"
#include "node_address.h"
#include "terminal_output.h"

namespace {

enum { FIRST_LINES = 256 };

// Gives false so that a reading loop can report the failure and set its own result in one step.
bool outOfMemory(const HistoryStore &store) {
    reportNoMemory(store.path);
    return false;
}

} // namespace

bool readNetworkLists(HistoryStore *store, const StoreNetwork &network, NetworkWeeks *lists) {
    *lists = NetworkWeeks{};
    // The struct was cleared just before, so a caller may call freeNetworkLists after a failure at
    // any point from here on.
    lists->network = network;
    sqlite3_stmt *statement = prepareForNetwork(
        store, "SELECT date, name FROM lists WHERE network = ?1 ORDER BY date", network.id);
    if (!statement)
        return false;
    std::size_t capacity = 0, nameCapacity = 0;
    bool row = false, read;
    // Two results are kept apart: read turns false on a failure, while row turns false at the end
    // of the rows, which leaves read true as the answer.
    while ((read = step(store, statement, &row)) && row) {
        // Each array has its own capacity, because the second may fail to grow after the first has
        // grown.
        if (!roomForItem(&lists->dates, lists->count, &capacity, FIRST_LINES) ||
            !roomForItem(&lists->names, lists->count, &nameCapacity, FIRST_LINES)) {
            read = outOfMemory(*store);
            break;
        }
        // The query's date order makes index - 1 the list before and count - 1 the newest, which
        // node_history and sysop_search rely on.
        lists->dates[lists->count] = sqlite3_column_int(statement, 0);
        copyColumnText(statement, 1, lists->names[lists->count], LIST_NAME_SIZE);
        ++lists->count;
    }
    sqlite3_finalize(statement);
    return read;
}

// Clears the struct as well, so a second call finds null pointers and does nothing.
void freeNetworkLists(NetworkWeeks *lists) {
    std::free(lists->dates);
    std::free(lists->names);
    *lists = NetworkWeeks{};
}

// For lists of days 10, 17 and 24, day 17 gives 1 and day 20 also gives 1. A date before them all
// gives 0, which cannot be told from a hit on the first list.
std::size_t listIndex(const NetworkWeeks &lists, int32_t date) {
    long at = dateOnOrBefore(lists.dates, lists.count, date);
    return at < 0 ? 0 : static_cast<std::size_t>(at);
}

bool readStoredLines(HistoryStore *store, sqlite3_stmt *statement, StoredLine **lines,
                     std::size_t *count) {
    *lines = nullptr;
    *count = 0;
    std::size_t capacity = 0;
    bool row = false, read;
    while ((read = step(store, statement, &row)) && row) {
        std::size_t length;
        const char *text = columnText(statement, 7, &length);
        // SQLite's column text lasts only until the next step, so each line needs a copy of its
        // own.
        char *copy = static_cast<char *>(std::malloc(length + 1));
        // The count goes up only after both allocations succeed, so each counted line owns a text
        // and freeStoredLines can release what was read before the failure.
        if (!copy || !roomForItem(lines, *count, &capacity, FIRST_LINES)) {
            std::free(copy);
            read = outOfMemory(*store);
            break;
        }
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        StoredLine &line = (*lines)[(*count)++];
        line = StoredLine{};
        readLineRun(statement, &line);
        line.text = copy;
        line.length = length;
        // The cleared value 0 would name the first line as partner, so "none" has to be set.
        line.partner = -1;
    }
    sqlite3_finalize(statement);
    return read;
}

void freeStoredLines(StoredLine *lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        std::free(lines[i].text);
    std::free(lines);
}

// pairStoredLines compares lines by this hash, so they must all have passed through here before it
// runs.
void splitStoredLine(StoredLine *line, NodelistEntry *entry) {
    splitLineText(line->text, line->length, entry);
    line->shown = entryShownHash(*entry);
}

bool openForAnswer(HistoryStore *store, StoreNetwork **networks, std::size_t *count) {
    *networks = nullptr;
    *count = 0;
    if (!openStore(store, historySettings.storePath, false))
        return false;
    if (beginRead(store) && storeNetworks(store, networks, count))
        return true;
    closeStore(store);
    return false;
}

// Ends the read transaction that openForAnswer began, before the store is closed.
void closeAnswer(HistoryStore *store, StoreNetwork *networks) {
    rollback(store);
    closeStore(store);
    std::free(networks);
}

bool addressBefore(const StoredLine &a, const StoredLine &b) {
    // The older list's lines first: older true before false.
    return std::make_tuple(a.zone, a.net, a.node, !a.older, a.place) <
           std::make_tuple(b.zone, b.net, b.node, !b.older, b.place);
}

bool pairStoredLines(StoredLine *lines, std::size_t count) {
    PairedEntry *pairs = static_cast<PairedEntry *>(std::malloc((count + 1) * sizeof *pairs));
    if (!pairs)
        return false;
    // Each round takes one address: from to split are its older lines, split to to its newer ones.
    // Counting the older lines finds split only because they come first.
    for (std::size_t from = 0; from < count;) {
        std::size_t to = from, split = from;
        while (to < count && lines[to].zone == lines[from].zone &&
               lines[to].net == lines[from].net && lines[to].node == lines[from].node)
            split += lines[to++].older;
        for (std::size_t i = from; i < to; ++i)
            pairs[i].shown = lines[i].shown;
        pairEntries(pairs + from, split - from, pairs + split, to - split);
        for (std::size_t i = from; i < to; ++i) {
            std::size_t base = lines[i].older ? split : from;
            lines[i].partner =
                pairs[i].partner < 0 ? -1 : static_cast<long>(base) + pairs[i].partner;
            lines[i].same = pairs[i].same;
        }
        from = to;
    }
    std::free(pairs);
    return true;
}

void writeEventJson(const ChangeEvent &event) {
    char date[DATE_TEXT_SIZE];
    formatDate(event.date, date);
    char address[ADDRESS_TEXT_SIZE];
    formatAddress(address, event.zone, event.net, event.node);
    const JsonMember members[] = {{"date", date, 0},
                                  {"list", event.list, 0},
                                  {"domain", event.domain, 0},
                                  {"address", address, 0},
                                  {"event", event.event, 0}};
    JsonEntry entry = {event.zone,  event.net, event.node, event.domain,
                       event.entry, false,     nullptr};
    // Built for every event, but passed on only when there is an old entry, so its null entry
    // pointer is not handed out for an addition or removal.
    JsonEntry was = {event.zone, event.net, event.node, event.domain, event.was, false, nullptr};
    writeJsonRecord(resultStream(), members, sizeof members / sizeof members[0], &entry,
                    event.was ? &was : nullptr);
}
