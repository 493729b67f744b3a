// node ADDRESS: a state of the address at each list where one of its lines
// begins or ends, compared with the state before it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "change_words.h"
#include "failure_report.h"
#include "history_answers.h"
#include "history_settings.h"
#include "node_address.h"
#include "stored_lines.h"
#include "terminal_output.h"
#include "text_builder.h"

namespace {

enum { PREFIX_SIZE = 2 * LIST_NAME_SIZE };

// The lines of the address that stand in the list of date, copied into
// state (older as given), in place order.
std::size_t stateAt(const StoredLine *lines, std::size_t count, int32_t date, bool older,
                    StoredLine *state) {
    // The result is at most count lines, and state must have room for them. The copies share their
    // text pointers with lines, which stays the owner, so state is released with a plain free and
    // not with freeStoredLines.
    std::size_t taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (standsIn(lines[i], date)) {
            state[taken] = lines[i];
            state[taken].older = older;
            ++taken;
        }
    }
    // The query in addressLines asks for no order, so place order has to be made here;
    // pairStoredLines expects it within each list.
    std::sort(state, state + taken,
              [](const StoredLine &a, const StoredLine &b) { return a.place < b.place; });
    return taken;
}

// "DATE  LIST  KIND     ADDRESS@domain  WORDS"; a removal names the
// address alone.
void writeEventLine(const ChangeEvent &event, bool removed) {
    static char text[CHANGE_WORDS_LINE_SIZE];
    TextBuilder line = textBuilderOf(text);
    char date[DATE_TEXT_SIZE];
    formatDate(event.date, date);
    appendText(&line, date);
    appendBytes(&line, "  ", 2);
    appendText(&line, event.list);
    appendBytes(&line, "  ", 2);
    appendPadded(&line, event.event, CHANGE_KIND_WIDTH);
    appendBytes(&line, "  ", 2);
    appendAddress(&line, event.zone, event.net, event.node, event.domain);
    if (!removed) {
        appendBytes(&line, "  ", 2);
        appendChangeText(&line, *event.entry, event.was);
    }
    appendBytes(&line, "\n", 1);
    // The length comes from the builder, so the text is written by count and needs no terminator.
    std::fwrite(line.text, 1, line.used, resultStream());
}

// The removed flag matters to the text form alone: the JSON form also carries the entry that went
// away.
void writeEvent(const ChangeEvent &event, bool removed) {
    if (historySettings.json)
        writeEventJson(event);
    else
        writeEventLine(event, removed);
}

// Writes the events of the list at index: its state against the one before.
int64_t writeEventsAt(const NetworkWeeks &lists, std::size_t index, StoredLine *lines,
                      std::size_t count, StoredLine *state) {
    // The first list has nothing before it, so olds is 0 and every line standing in it comes out
    // as added.
    std::size_t olds = index > 0 ? stateAt(lines, count, lists.dates[index - 1], true, state) : 0;
    // The newer state goes right behind the older one. All lines share one address, so older first
    // and place order within each list is already the order addressBefore would give.
    std::size_t all = olds + stateAt(lines, count, lists.dates[index], false, state + olds);
    static NodelistEntry entries[2];
    // This round is for the shown hashes alone, which pairStoredLines reads; the entry itself is
    // overwritten at each step and split again when an event needs it.
    for (std::size_t i = 0; i < all; ++i)
        splitStoredLine(&state[i], &entries[0]);
    if (!pairStoredLines(state, all))
        return -1;
    int64_t events = 0;
    // The entry pointer is fixed to entries[0], so each later split into that slot changes what
    // the event tells without setting the pointer again.
    ChangeEvent event = {lists.dates[index],
                         lists.names[index],
                         lists.network.domain,
                         "",
                         0,
                         0,
                         0,
                         &entries[0],
                         nullptr};
    // The newer lines go first and give the added and changed events; the second pass over the
    // older lines gives the removed ones.
    for (bool older : {false, true}) {
        for (std::size_t i = 0; i < all; ++i) {
            StoredLine &line = state[i];
            // A paired newer line is passed over when nothing differs, and a paired older line in
            // every case, as its newer partner speaks for it. Say X was replaced by Y and the two
            // are paired: Y is written as changed in the first pass, and X is skipped in the
            // second.
            if (line.older != older || (line.partner >= 0 && (older || line.same)))
                continue;
            splitStoredLine(&line, &entries[0]);
            event.zone = line.zone;
            event.net = line.net;
            event.node = line.node;
            event.event = older ? "removed" : line.partner >= 0 ? "changed" : "added";
            event.was = nullptr;
            if (line.partner >= 0) {
                // partner is an index into state. The old entry needs a slot of its own, because
                // entries[0] still holds the new one.
                splitStoredLine(&state[line.partner], &entries[1]);
                event.was = &entries[1];
            }
            writeEvent(event, older);
            ++events;
        }
    }
    return events;
}

// The events of one network's lines of the address. -1 when memory ran out.
int64_t networkEvents(const NetworkWeeks &lists, StoredLine *lines, std::size_t count) {
    // The state changes only where a line begins, or after one ends.
    std::size_t *marks = static_cast<std::size_t *>(std::malloc((2 * count + 1) * sizeof *marks));
    // Both arrays need up to 2 * count items: a line makes at most two marks, and it can stand in
    // both of the lists compared. The one more keeps the size above zero.
    StoredLine *state = static_cast<StoredLine *>(std::malloc((2 * count + 1) * sizeof *state));
    if (!marks || !state) {
        std::free(marks);
        std::free(state);
        return -1;
    }
    std::size_t markCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        marks[markCount++] = listIndex(lists, lines[i].first);
        // The end shows in the list after the last one that held the line. With five lists, a line
        // standing in those at index 1 and 2 gives marks 1 and 3. An open line, or one that ends
        // with the newest list, has no such list and gives one mark.
        if (lines[i].last != kOpenEnd && listIndex(lists, lines[i].last) + 1 < lists.count)
            marks[markCount++] = listIndex(lists, lines[i].last) + 1;
    }
    // Sorting puts the events oldest first and brings equal marks together for unique. When one
    // line ends at index 2 and its successor begins at 3, both give mark 3, and without unique
    // that list's events would be written twice.
    std::sort(marks, marks + markCount);
    markCount = static_cast<std::size_t>(std::unique(marks, marks + markCount) - marks);
    int64_t events = 0;
    for (std::size_t i = 0; i < markCount && events >= 0; ++i) {
        int64_t written = writeEventsAt(lists, marks[i], lines, count, state);
        events = written < 0 ? -1 : events + written;
    }
    std::free(marks);
    std::free(state);
    return events;
}

bool addressLines(HistoryStore *store, const StoreNetwork &network, const FtnAddress &address,
                  StoredLine **lines, std::size_t *count) {
    // The column order is fixed by readStoredLines, which takes the text from column 7. The
    // network's id is given to prepareForNetwork, so only parameters 2 to 4 are bound below.
    sqlite3_stmt *statement =
        prepareForNetwork(store,
                          "SELECT id, zone, net, node, first, last, place, text FROM lines"
                          " WHERE network = ?1 AND zone = ?2 AND net = ?3 AND node = ?4",
                          network.id);
    if (!statement)
        return false;
    sqlite3_bind_int(statement, 2, address.zone);
    sqlite3_bind_int(statement, 3, address.net);
    sqlite3_bind_int(statement, 4, address.node);
    return readStoredLines(store, statement, lines, count);
}

} // namespace

// Networks are answered one after another, so the events are oldest first within each network and
// not across them.
int runNode(const FtnAddress &address) {
    HistoryStore store;
    StoreNetwork *networks;
    std::size_t networkCount;
    if (!openForAnswer(&store, &networks, &networkCount))
        return HISTORY_FAILED;
    bool failed = false, held = false;
    for (std::size_t n = 0; n < networkCount && !failed; ++n) {
        if (!selectsNetwork(address, networks[n].domain))
            continue;
        StoredLine *lines = nullptr;
        std::size_t count = 0;
        NetworkWeeks lists = {};
        failed = !addressLines(&store, networks[n], address, &lines, &count);
        // A network's weeks matter only where it held the address.
        if (!failed && count > 0) {
            held = true;
            failed = !readNetworkLists(&store, networks[n], &lists);
            // Only a lack of memory makes networkEvents fail, and it does not report that itself;
            // the two readers before it have already written their own line.
            if (!failed && networkEvents(lists, lines, count) < 0) {
                failed = true;
                reportNoMemory(store.path);
            }
        }
        // Runs after a failure or an empty result too: lines, count and lists were set to null or
        // zero above, and freeing those does nothing.
        freeStoredLines(lines, count);
        freeNetworkLists(&lists);
    }
    closeAnswer(&store, networks);
    // A failure outranks what was found, even when events have already been written.
    return failed ? HISTORY_FAILED : held ? HISTORY_DONE : HISTORY_NONE_FOUND;
}
