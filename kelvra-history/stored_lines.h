// The rows of the store as the answers read them: a network's lists, and
// the lines of a statement with their texts.
#ifndef KELVRA_HISTORY_STORED_LINES_H
#define KELVRA_HISTORY_STORED_LINES_H

#include <cstddef>
#include <cstdint>

#include "history_date.h"
#include "history_store.h"
#include "kelvra_private.h"
#include "nodelist_entry.h"

// A network of the store with its lists, oldest first.
struct NetworkWeeks {
    StoreNetwork network;
    int32_t *dates;
    char (*names)[LIST_NAME_SIZE];
    std::size_t count;
};

// Reads the lists of network. False after the failure's line.
bool readNetworkLists(HistoryStore *store, const StoreNetwork &network, NetworkWeeks *lists);

void freeNetworkLists(NetworkWeeks *lists);

// The index of the list of date, which the network holds; a line's last
// date kOpenEnd is its newest list's.
std::size_t listIndex(const NetworkWeeks &lists, int32_t date);

// A line of the store with its text.
struct StoredLine : LineRun {
    char *text; // malloc'd, length bytes (and a terminator)
    std::size_t length;
    uint64_t shown; // what it shows, once split
    bool older;     // of the older list of a comparison; else of the newer
    long partner;   // its pair in a comparison, or -1
    bool same;
};

// Reads the rows of statement (id, zone, net, node, first, last, place,
// text) into a malloc'd array. False after the failure's line.
bool readStoredLines(HistoryStore *store, sqlite3_stmt *statement, StoredLine **lines,
                     std::size_t *count);

void freeStoredLines(StoredLine *lines, std::size_t count);

// True when line stands in the list of date.
inline bool standsIn(const StoredLine &line, int32_t date) {
    return line.first <= date && line.last >= date;
}

// Splits line's text into entry, and sets its shown hash.
void splitStoredLine(StoredLine *line, NodelistEntry *entry);

// Opens the store for an answer, in one read transaction, with its
// networks. False after the failure's line.
bool openForAnswer(HistoryStore *store, StoreNetwork **networks, std::size_t *count);

void closeAnswer(HistoryStore *store, StoreNetwork *networks);

// Pairs the lines of a comparison of two lists (those that stand in one of
// them alone, sorted by addressBefore) address by address, as
// entry_pairing pairs them. False when memory runs out.
bool pairStoredLines(StoredLine *lines, std::size_t count);

// Orders the lines of a comparison by address, the older list's first,
// each list's in place order.
bool addressBefore(const StoredLine &a, const StoredLine &b);

// Writes the line of a change of domain's entry in words, or (with -j) as
// JSON: date and list name the newer list; was the entry it replaces,
// for a change.
struct ChangeEvent {
    int32_t date;
    const char *list;
    const char *domain;
    const char *event; // "added", "changed" or "removed"
    int32_t zone, net, node;
    const NodelistEntry *entry;
    const NodelistEntry *was;
};
void writeEventJson(const ChangeEvent &event);

#endif
