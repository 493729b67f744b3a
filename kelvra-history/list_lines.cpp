// list NETWORK DATE: the lines of the list in their places, as they stood.
#include <cstdio>
#include <cstring>

#include "history_answers.h"
#include "history_settings.h"
#include "stored_lines.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

// Writes the lines of the network's list of date. False after the
// failure's line.
bool writeLines(HistoryStore *store, int64_t network, int32_t date) {
    // Selects the rows whose run covers the date, both ends included. Unlike the queries for
    // changes and stats it does not ask for a zone, so lines without an address are written too.
    sqlite3_stmt *statement =
        prepareForNetwork(store,
                          "SELECT text FROM lines WHERE network = ?1 AND last >= ?2 AND first <= ?2"
                          " ORDER BY place",
                          network);
    if (!statement)
        return false;
    sqlite3_bind_int(statement, 2, date);
    FILE *out = resultStream();
    bool row = false, read;
    // step reports failure by its result and the end of the rows by row. At the end read is
    // therefore still true, and a failure midway returns false although earlier lines are already
    // written.
    while ((read = step(store, statement, &row)) && row) {
        std::size_t length;
        const char *text = columnText(statement, 0, &length);
        fwrite_unlocked(text, 1, length, out);
        fputc_unlocked('\n', out);
    }
    sqlite3_finalize(statement);
    return read;
}

} // namespace

int runList(const char *domain, int32_t date) {
    HistoryStore store;
    StoreNetwork *networks;
    std::size_t count;
    if (!openForAnswer(&store, &networks, &count))
        return HISTORY_FAILED;
    int status = HISTORY_NONE_FOUND;
    for (std::size_t n = 0; n < count; ++n) {
        if (!equalsIgnoringCase(networks[n].domain, domain))
            continue;
        NetworkWeeks lists;
        bool read = readNetworkLists(&store, networks[n], &lists);
        // The date need not be a list's own: with lists of days 10 and 20, asking for 15 writes
        // that of 10. Asking for 5 finds none and leaves the status at none found.
        long at = read ? dateOnOrBefore(lists.dates, lists.count, date) : -1;
        if (!read)
            status = HISTORY_FAILED;
        else if (at >= 0)
            status =
                writeLines(&store, networks[n].id, lists.dates[at]) ? HISTORY_DONE : HISTORY_FAILED;
        freeNetworkLists(&lists);
    }
    closeAnswer(&store, networks);
    return status;
}
