// changes: the lines that stand in one of two lists of a network alone,
// paired address by address; the added and changed entries in the newer
// list's order, then the removed ones in the older list's.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "change_words.h"
#include "failure_report.h"
#include "history_answers.h"
#include "history_settings.h"
#include "stored_lines.h"
#include "terminal_output.h"

namespace {

// Runs a comparison for each network the selections touch. runChanges has chooseLists settle the
// two lists, differingLines fetch the candidate rows, keepCompared thin them and mark their side,
// and writeComparison pair, count and write them. Comparison only borrows the NetworkWeeks, so the
// lists must stay allocated until the output is written; older is always the smaller index, and
// both index dates and names alike. From keepCompared on, the line array and its count belong
// together, and pairing ties lines by their index in it.
struct Comparison {
    const NetworkWeeks *lists;
    std::size_t older, newer; // indexes of the two lists
};

// The two lists of the network that -f and -t choose: by default its two
// newest. False when it has no two such lists.
bool chooseLists(const NetworkWeeks &lists, Comparison *comparison) {
    // Signed, so that a network without lists gives -1 here and -2 for older, both turned away
    // below, where an unsigned count would wrap. With five lists the defaults are 4 and 3.
    long newer = static_cast<long>(lists.count) - 1;
    if (historySettings.toDate)
        newer = dateOnOrBefore(lists.dates, lists.count, historySettings.toDate);
    // Counted from newer after -t has moved it: if -t picks index 2 and -f is not given, older is
    // 1.
    long older = newer - 1;
    if (historySettings.fromDate)
        older = dateOnOrBefore(lists.dates, lists.count, historySettings.fromDate);
    // Also turns away a -f that lands on the same list as newer or on a later one, so what follows
    // may rely on older < newer.
    if (older < 0 || newer <= older)
        return false;
    *comparison = {&lists, static_cast<std::size_t>(older), static_cast<std::size_t>(newer)};
    return true;
}

// The lines of the network that stand in one of the two lists alone.
bool differingLines(HistoryStore *store, const Comparison &comparison, StoredLine **lines,
                    std::size_t *count) {
    // A row stands from first to last, both included. The first range finds rows begun after the
    // older list, the second those ended before the newer one; a row covering both dates meets
    // neither. The result is still too wide: comparing dates 10 and 30, a row that stood only at
    // 20 meets both ranges yet is in neither list. keepCompared drops such rows.
    sqlite3_stmt *statement =
        prepare(store, "SELECT id, zone, net, node, first, last, place, text FROM lines"
                       " WHERE network = ?1 AND zone IS NOT NULL AND"
                       " ((first > ?2 AND first <= ?3) OR (last >= ?2 AND last < ?3))");
    if (!statement)
        return false;
    int32_t older = comparison.lists->dates[comparison.older];
    int32_t newer = comparison.lists->dates[comparison.newer];
    sqlite3_bind_int64(statement, 1, comparison.lists->network.id);
    sqlite3_bind_int(statement, 2, older);
    sqlite3_bind_int(statement, 3, newer);
    if (!readStoredLines(store, statement, lines, count))
        return false;
    return true;
}

// Keeps the lines of one list alone that the selections keep, each marked
// older or not.
std::size_t keepCompared(StoredLine *lines, std::size_t count, const Comparison &comparison,
                         const FtnAddress *selections, std::size_t selectionCount) {
    int32_t older = comparison.lists->dates[comparison.older];
    int32_t newer = comparison.lists->dates[comparison.newer];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        StoredLine &line = lines[i];
        bool inOlder = standsIn(line, older), inNewer = standsIn(line, newer);
        // Equal answers mean the line is in both lists or in neither, so it is no difference; past
        // this test inOlder alone tells the side.
        if (inOlder == inNewer ||
            !selectsAddress(selections, selectionCount, comparison.lists->network.domain, line.zone,
                            line.net, line.node)) {
            // A dropped line's text is freed here because its slot may be overwritten by a later
            // line that is kept.
            std::free(line.text);
            continue;
        }
        line.older = inOlder;
        lines[kept++] = line;
    }
    // The caller must go on with this count: slots past it still hold pointers to texts that were
    // freed or moved down.
    return kept;
}

// The counts come in the order added, removed, changed, as writeComparison fills them.
void writeTitle(const Comparison &comparison, const int64_t (&counts)[3]) {
    const NetworkWeeks &lists = *comparison.lists;
    char older[DATE_TEXT_SIZE], newer[DATE_TEXT_SIZE];
    formatDate(lists.dates[comparison.older], older);
    formatDate(lists.dates[comparison.newer], newer);
    std::fprintf(resultStream(),
                 "%s: %s (%s) to %s (%s): %lld %s added, %lld %s removed, %lld %s changed\n",
                 lists.network.domain, lists.names[comparison.older], older,
                 lists.names[comparison.newer], newer, static_cast<long long>(counts[0]),
                 entryNoun(counts[0]), static_cast<long long>(counts[1]), entryNoun(counts[1]),
                 static_cast<long long>(counts[2]), entryNoun(counts[2]));
}

void writeChange(const Comparison &comparison, const char *kind, StoredLine *line,
                 StoredLine *was) {
    // Both are reused by each call, so without was, old still holds an earlier change's entry;
    // that is why null is passed on in its place.
    static NodelistEntry entry, old;
    splitStoredLine(line, &entry);
    if (was)
        splitStoredLine(was, &old);
    const NetworkWeeks &lists = *comparison.lists;
    if (historySettings.json) {
        ChangeEvent event = {lists.dates[comparison.newer],
                             lists.names[comparison.newer],
                             lists.network.domain,
                             kind,
                             line->zone,
                             line->net,
                             line->node,
                             &entry,
                             was ? &old : nullptr};
        writeEventJson(event);
        return;
    }
    writeChangeWords(resultStream(), kind, line->zone, line->net, line->node, lists.network.domain,
                     entry, was ? &old : nullptr);
}

// Writes the comparison's title and its changes. False when memory ran out.
bool writeComparison(const Comparison &comparison, StoredLine *lines, std::size_t count) {
    static NodelistEntry entry;
    for (std::size_t i = 0; i < count; ++i)
        splitStoredLine(&lines[i], &entry);
    // Pairing works on lines sorted by address and leaves partner as an index into this array. The
    // lines must not move after it, so the output orders below sort indexes instead.
    std::sort(lines, lines + count, addressBefore);
    // The extra item keeps the size above zero when nothing differs, as malloc(0) may return null
    // and would pass for a lack of memory.
    std::size_t *order = static_cast<std::size_t *>(std::malloc((count + 1) * sizeof *order));
    if (!order || !pairStoredLines(lines, count)) {
        std::free(order);
        return false;
    }
    auto placeBefore = [lines](std::size_t a, std::size_t b) {
        return lines[a].place < lines[b].place;
    };
    int64_t counts[3] = {}; // added, removed, changed
    std::size_t news = 0, olds = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const StoredLine &line = lines[i];
        if (line.older) {
            // An older line with a partner is counted from its newer side, so a changed pair
            // counts once. If an address has two older lines and one newer, one older line stays
            // without a partner and counts as removed.
            counts[1] += line.partner < 0;
        } else if (line.partner < 0 || !line.same) {
            counts[line.partner < 0 ? 0 : 2] += 1;
            order[news++] = i;
        }
    }
    std::sort(order, order + news, placeBefore);
    // The title needs the full counts, which is why the counting pass comes before any change is
    // written. JSON output has events only.
    if (!historySettings.json)
        writeTitle(comparison, counts);
    for (std::size_t i = 0; i < news; ++i) {
        StoredLine *line = &lines[order[i]];
        writeChange(comparison, line->partner < 0 ? "added" : "changed", line,
                    line->partner < 0 ? nullptr : &lines[line->partner]);
    }
    // The added and changed entries are written by now, so order is filled again from its start;
    // neither group can exceed count.
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].older && lines[i].partner < 0)
            order[olds++] = i;
    }
    std::sort(order, order + olds, placeBefore);
    for (std::size_t i = 0; i < olds; ++i)
        writeChange(comparison, "removed", &lines[order[i]], nullptr);
    std::free(order);
    return true;
}

} // namespace

int runChanges(const FtnAddress *selections, std::size_t selectionCount) {
    HistoryStore store;
    StoreNetwork *networks;
    std::size_t networkCount;
    if (!openForAnswer(&store, &networks, &networkCount))
        return HISTORY_FAILED;
    bool failed = false, compared = false;
    for (std::size_t n = 0; n < networkCount && !failed; ++n) {
        if (!selectsAnyOf(selections, selectionCount, networks[n].domain))
            continue;
        NetworkWeeks lists;
        Comparison comparison;
        StoredLine *lines = nullptr;
        std::size_t count = 0;
        failed = !readNetworkLists(&store, networks[n], &lists);
        if (!failed && chooseLists(lists, &comparison)) {
            failed = !differingLines(&store, comparison, &lines, &count);
            // A pair of lists without differences still counts as compared: its title shows zeros
            // and the verb ends as done.
            if (!failed) {
                count = keepCompared(lines, count, comparison, selections, selectionCount);
                compared = true;
                if (!writeComparison(comparison, lines, count)) {
                    reportNoMemory(store.path);
                    failed = true;
                }
            }
        }
        // Reached on every path of a selected network; where no two lists were chosen, lines is
        // still null and count zero.
        freeStoredLines(lines, count);
        freeNetworkLists(&lists);
    }
    closeAnswer(&store, networks);
    // A failure outweighs comparisons already written for earlier networks; none found means that
    // no network had two lists to compare.
    return failed ? HISTORY_FAILED : compared ? HISTORY_DONE : HISTORY_NONE_FOUND;
}
