// stats: the counts of every list, from one pass over each network's
// lines: a line adds to the counts of its first list and takes away from
// those of the list after its last, and the counts of each list are the
// sums up to it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "change_words.h"
#include "entry_json.h"
#include "failure_report.h"
#include "growing_array.h"
#include "history_answers.h"
#include "history_settings.h"
#include "stored_lines.h"
#include "terminal_output.h"
#include "text_builder.h"

namespace {

// Builds one ListCounts for each list of the selected networks and writes them all in one order of
// dates. runStats reads a network's lists, appends a zeroed record for each, and has countNetwork
// fill that stretch from the stored rows; sorting and writing wait until every network is read, so
// a failure writes no counts. The enumerators index the counts and both name tables, so a new one
// needs a name at the same position in each.
enum Count {
    COUNT_ENTRIES,
    // kindCount searches from here to COUNT_DOWN, so the kinds found by name must stay together.
    COUNT_ZONE,
    COUNT_REGION,
    COUNT_HOST,
    COUNT_HUB,
    COUNT_PVT,
    COUNT_HOLD,
    COUNT_DOWN,
    // Takes each line whose kind matches none of the names above. A line has exactly one kind, so
    // the counts from COUNT_ZONE to here add up to COUNT_ENTRIES.
    COUNT_ORDINARY,
    // The counts from here on follow a line's marks and may overlap: one line can add to several
    // of them or to none.
    COUNT_IBN,
    COUNT_ITN,
    COUNT_IFC,
    COUNT_INTERNET,
    COUNTS
};

// The names of the counts as the lines and JSON show them.
const char *const kCountNames[COUNTS] = {"entries", "Zone", "Region",  "Host",     "Hub",
                                         "Pvt",     "Hold", "Down",    "ordinary", "IBN",
                                         "ITN",     "IFC",  "Internet"};
// Differs from kCountNames only in the last name's small letter, so the two tables cannot be
// merged without changing an output.
const char *const kJsonNames[COUNTS] = {"entries", "Zone", "Region",  "Host",     "Hub",
                                        "Pvt",     "Hold", "Down",    "ordinary", "IBN",
                                        "ITN",     "IFC",  "internet"};

enum { STATS_LINE_SIZE = 512 };

// Carries its list's index because sorting mixes the records of all networks. Until countNetwork
// has summed them, counts hold differences from the list before and may be negative.
struct ListCounts {
    const NetworkWeeks *lists;
    std::size_t index;
    int64_t counts[COUNTS];
};

// The kind must match in length and letter case. The names compared are those shown in the text
// output, so renaming a label there would also send its lines to COUNT_ORDINARY.
int kindCount(const char *kind, std::size_t length) {
    for (int count = COUNT_ZONE; count <= COUNT_DOWN; ++count) {
        if (std::strlen(kCountNames[count]) == length &&
            std::memcmp(kCountNames[count], kind, length) == 0)
            return count;
    }
    return COUNT_ORDINARY;
}

// Adds (sign 1) or takes away (-1) a line's counts.
void addLine(int64_t (&counts)[COUNTS], int kind, int32_t marks, int sign) {
    counts[COUNT_ENTRIES] += sign;
    counts[kind] += sign;
    const struct {
        int32_t mark;
        int count;
    } kMarks[] = {{MARK_IBN, COUNT_IBN},
                  {MARK_ITN, COUNT_ITN},
                  {MARK_IFC, COUNT_IFC},
                  {MARK_INTERNET, COUNT_INTERNET}};
    for (const auto &mark : kMarks) {
        if (marks & mark.mark)
            counts[mark.count] += sign;
    }
}

// Counts the network's lists into counts (lists.count of them, zeroed).
bool countNetwork(HistoryStore *store, const NetworkWeeks &lists, const FtnAddress *selections,
                  std::size_t selectionCount, ListCounts *counts) {
    sqlite3_stmt *statement =
        prepareForNetwork(store,
                          "SELECT zone, net, node, first, last, kind, marks FROM lines"
                          " WHERE network = ?1 AND zone IS NOT NULL",
                          lists.network.id);
    if (!statement)
        return false;
    bool row = false, read;
    while ((read = step(store, statement, &row)) && row) {
        if (!selectsAddress(selections, selectionCount, lists.network.domain,
                            sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                            sqlite3_column_int(statement, 2)))
            continue;
        std::size_t first = listIndex(lists, sqlite3_column_int(statement, 3));
        int32_t last = sqlite3_column_int(statement, 4);
        // With five lists, a line from index 1 to 3 adds 1 at 1 and takes 1 away at 4, which sums
        // to 0, 1, 1, 1, 0. A line that is still open, or that ends with the newest list, gives 5:
        // there is no later list to take it from.
        std::size_t after = last == kOpenEnd ? lists.count : listIndex(lists, last) + 1;
        std::size_t length;
        const char *kind = columnText(statement, 5, &length);
        int count = kindCount(kind, length);
        int32_t marks = sqlite3_column_int(statement, 6);
        addLine(counts[first].counts, count, marks, 1);
        if (after < lists.count)
            addLine(counts[after].counts, count, marks, -1);
    }
    sqlite3_finalize(statement);
    // Must wait for the last row, as the rows come in no set order. Index 0 already holds its
    // totals, and each later list builds on the finished sums before it.
    for (std::size_t i = 1; i < lists.count && read; ++i) {
        for (int count = 0; count < COUNTS; ++count)
            counts[i].counts[count] += counts[i - 1].counts[count];
    }
    return read;
}

// Puts the networks' lists of one date side by side, by domain.
bool countsBefore(const ListCounts &a, const ListCounts &b) {
    int32_t dateA = a.lists->dates[a.index], dateB = b.lists->dates[b.index];
    if (dateA != dateB)
        return dateA < dateB;
    return std::strcmp(a.lists->network.domain, b.lists->network.domain) < 0;
}

void writeCounts(const ListCounts &list) {
    char date[DATE_TEXT_SIZE];
    formatDate(list.lists->dates[list.index], date);
    const char *name = list.lists->names[list.index];
    if (historySettings.json) {
        JsonMember members[3 + COUNTS] = {
            {"date", date, 0}, {"domain", list.lists->network.domain, 0}, {"list", name, 0}};
        // The counts follow the three text members, hence the offset of 3; their null text leaves
        // the number as the value.
        for (int count = 0; count < COUNTS; ++count)
            members[3 + count] = {kJsonNames[count], nullptr,
                                  static_cast<int32_t>(list.counts[count])};
        writeJsonRecord(resultStream(), members, 3 + COUNTS, nullptr, nullptr);
        return;
    }
    char text[STATS_LINE_SIZE];
    TextBuilder line = textBuilderOf(text);
    appendText(&line, date);
    appendBytes(&line, "  ", 2);
    appendText(&line, list.lists->network.domain);
    appendBytes(&line, "  ", 2);
    appendText(&line, name);
    appendBytes(&line, "  ", 2);
    appendDecimal(&line, static_cast<int32_t>(list.counts[COUNT_ENTRIES]));
    appendBytes(&line, " ", 1);
    appendText(&line, entryNoun(list.counts[COUNT_ENTRIES]));
    // Starts after COUNT_ENTRIES, which is already written above with its noun in place of a
    // label.
    for (int count = COUNT_ZONE; count < COUNTS; ++count) {
        appendBytes(&line, "  ", 2);
        appendText(&line, kCountNames[count]);
        appendBytes(&line, " ", 1);
        appendDecimal(&line, static_cast<int32_t>(list.counts[count]));
    }
    appendBytes(&line, "\n", 1);
    std::fwrite(line.text, 1, line.used, resultStream());
}

} // namespace

int runStats(const FtnAddress *selections, std::size_t selectionCount) {
    HistoryStore store;
    StoreNetwork *networks;
    std::size_t networkCount;
    if (!openForAnswer(&store, &networks, &networkCount))
        return HISTORY_FAILED;
    // Zeroed, since the cleanup below also passes over networks that were not selected or not
    // reached. The array never grows, so the records can point into it; the extra item avoids a
    // size of zero.
    NetworkWeeks *lists = static_cast<NetworkWeeks *>(std::calloc(networkCount + 1, sizeof *lists));
    ListCounts *counts = nullptr;
    std::size_t count = 0, capacity = 0;
    bool failed = lists == nullptr;
    for (std::size_t n = 0; n < networkCount && !failed; ++n) {
        if (!selectsAnyOf(selections, selectionCount, networks[n].domain))
            continue;
        failed = !readNetworkLists(&store, networks[n], &lists[n]);
        // An index and not a pointer, because roomForItem may move counts as it grows.
        std::size_t from = count;
        for (std::size_t i = 0; i < lists[n].count && !failed; ++i) {
            failed = !roomForItem(&counts, count, &capacity, lists[n].count);
            if (!failed)
                counts[count++] = ListCounts{&lists[n], i, {}};
        }
        failed =
            failed || !countNetwork(&store, lists[n], selections, selectionCount, counts + from);
    }
    if (!failed) {
        std::sort(counts, counts + count, countsBefore);
        for (std::size_t i = 0; i < count; ++i)
            writeCounts(counts[i]);
    }
    // Only now may the lists go: the sorting and writing above read dates, names and domains
    // through them.
    for (std::size_t n = 0; lists && n < networkCount; ++n)
        freeNetworkLists(&lists[n]);
    std::free(lists);
    std::free(counts);
    closeAnswer(&store, networks);
    // Networks without any list leave count at zero and end as none found; lists whose lines were
    // all left out by the selections are still written, with zeros.
    return failed ? HISTORY_FAILED : count > 0 ? HISTORY_DONE : HISTORY_NONE_FOUND;
}
