// The store: one SQLite file that keeps every list taken, in WAL mode so
// that queries read while a list is taken, each list in one transaction.
//
// Its tables (the man page describes them for sqlite3):
//   networks(id, domain)
//   lists(network, date, name, file, header, entries, digest)
//   lines(id, network, zone, net, node, first, last, place, kind, marks, hash, text)
// A row of lines is one entry line of a network's lists over an unchanged
// run of them: it stands, as text, in every list of its network whose date
// is from first to last (last kOpenEnd while the network's newest list
// holds it), and place orders the lines of every list. Every text from the
// command line is bound as a parameter.
#ifndef KELVRA_HISTORY_HISTORY_STORE_H
#define KELVRA_HISTORY_HISTORY_STORE_H

#include <cstddef>
#include <cstdint>
#include <sqlite3.h>

// The last date of a line that the network's newest list holds.
inline constexpr int32_t kOpenEnd = 99991231;

// What lines.marks holds, a bit each.
enum LineMark : int32_t {
    MARK_IBN = 1,
    MARK_ITN = 2,
    MARK_IFC = 4,
    MARK_INTERNET = 8, // it has an Internet address (pinta -j's "internet" is not empty)
};

struct HistoryStore {
    sqlite3 *db;
    const char *path;
};

// Opens the store at path: made with its tables when create is set and it
// is not there, else it must be there. False, after its line on standard
// error, when it cannot be opened or is no store.
bool openStore(HistoryStore *store, const char *path, bool create);

void closeStore(HistoryStore *store);

// Writes "PATH: what SQLite says" for the store's last failure.
void reportStoreFailure(const HistoryStore &store);

// A transaction: a read (BEGIN, one view of the store for a whole answer)
// or a write (BEGIN IMMEDIATE, waiting for another writer). False after the
// failure's line.
bool beginRead(HistoryStore *store);
bool beginWrite(HistoryStore *store);
bool commit(HistoryStore *store);
void rollback(HistoryStore *store);

// A prepared statement, or NULL after the failure's line.
sqlite3_stmt *prepare(HistoryStore *store, const char *sql);

// Steps statement: true for a row (SQLITE_ROW) or its end (*row false);
// false after the failure's line.
bool step(HistoryStore *store, sqlite3_stmt *statement, bool *row);

// Steps a statement that gives no row, and resets it. False after the
// failure's line.
bool run(HistoryStore *store, sqlite3_stmt *statement);

// A column's text (a blob's bytes) and its length; "" for NULL.
const char *columnText(sqlite3_stmt *statement, int column, std::size_t *length);

// Copies a column's text into field (size bytes), cut to fit, terminated.
void copyColumnText(sqlite3_stmt *statement, int column, char *field, std::size_t size);
template <std::size_t Size>
void copyColumnText(sqlite3_stmt *statement, int column, char (&field)[Size]) {
    copyColumnText(statement, column, field, Size);
}

// A statement whose parameter ?1 is bound to network, or NULL after the
// failure's line.
sqlite3_stmt *prepareForNetwork(HistoryStore *store, const char *sql, int64_t network);

// A row of lines as the answers and the lists taken read it: the columns
// id, zone, net, node, first, last and place, in that order, from column 0.
struct LineRun {
    int64_t id;
    int32_t zone, net, node; // 0 for a line of no address
    bool addressed;
    int32_t first, last;
    int64_t place;
};

// Reads the row of statement that stands there into *run.
void readLineRun(sqlite3_stmt *statement, LineRun *run);

// A network of the store.
struct StoreNetwork {
    int64_t id;
    char domain[64];
};

// Every network of the store, in the order of their domains (a malloc'd
// array in *networks, *count of them). False after the failure's line.
bool storeNetworks(HistoryStore *store, StoreNetwork **networks, std::size_t *count);

// The place of date among dates (sorted): the index of the last that is on
// or before it, or -1 when none is.
long dateOnOrBefore(const int32_t *dates, std::size_t count, int32_t date);

#endif
