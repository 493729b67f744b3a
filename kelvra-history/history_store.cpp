/*
 * Wraps the SQLite connection behind the store: opening and checking the file, transactions,
 * statements, and the reading of columns and rows. openStore sets up the connection, reads the
 * version and whether any table exists, and makes the tables of a new file before it compares
 * versions. Failures are reported from the connection's last error, so the report has to come
 * before another call on that connection replaces it. A statement from prepare belongs to its
 * caller, who finalizes it before closeStore.
 */
#include "history_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "failure_report.h"
#include "growing_array.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

enum {
    STORE_VERSION = 1,
    // Another add takes a list in a second or two: a writer waits for it
    // far longer than any list takes.
    BUSY_TIMEOUT_MS = 10 * 60 * 1000,
    CACHE_KIB = 16 * 1024,
    WAL_RETRY_MS = 10,
    FIRST_ITEMS = 16,
};

// user_version is set inside the same transaction as the tables, so another connection sees either
// none of this or all of it. Its number has to equal STORE_VERSION, or openStore would refuse the
// store it has just made.
const char kSchema[] = "CREATE TABLE networks ("
                       " id INTEGER PRIMARY KEY,"
                       " domain TEXT NOT NULL UNIQUE);"
                       "CREATE TABLE lists ("
                       " network INTEGER NOT NULL REFERENCES networks(id),"
                       " date INTEGER NOT NULL,"
                       " name TEXT NOT NULL,"
                       " file TEXT NOT NULL,"
                       " header BLOB NOT NULL,"
                       " entries INTEGER NOT NULL,"
                       " digest INTEGER NOT NULL,"
                       " PRIMARY KEY (network, date)) WITHOUT ROWID;"
                       "CREATE TABLE lines ("
                       " id INTEGER PRIMARY KEY,"
                       " network INTEGER NOT NULL REFERENCES networks(id),"
                       " zone INTEGER, net INTEGER, node INTEGER,"
                       " first INTEGER NOT NULL,"
                       " last INTEGER NOT NULL,"
                       " place INTEGER NOT NULL,"
                       " kind TEXT NOT NULL,"
                       " marks INTEGER NOT NULL,"
                       " hash INTEGER NOT NULL,"
                       " text BLOB NOT NULL);"
                       "CREATE INDEX lines_by_address ON lines(network, zone, net, node);"
                       "CREATE INDEX lines_by_first ON lines(network, first);"
                       "CREATE INDEX lines_by_last ON lines(network, last, first);"
                       "PRAGMA user_version = 1;";

bool execute(HistoryStore *store, const char *sql) {
    if (sqlite3_exec(store->db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    reportStoreFailure(*store);
    return false;
}

// The store's version (0 for a file without tables of its own) and whether
// it holds any table, read at one moment: another run may be making them.
bool storeState(HistoryStore *store, int *version, bool *any) {
    sqlite3_stmt *statement =
        prepare(store, "SELECT (SELECT user_version FROM pragma_user_version),"
                       " (SELECT count(*) FROM sqlite_schema)");
    bool row = false;
    bool read = statement && step(store, statement, &row) && row;
    if (read) {
        *version = sqlite3_column_int(statement, 0);
        *any = sqlite3_column_int(statement, 1) > 0;
    }
    // sqlite3_finalize takes a null statement, so a failed prepare needs no branch of its own.
    sqlite3_finalize(statement);
    return read;
}

// Puts the store in WAL mode. Its file is new, still in the mode that
// takes a lock on the whole file to change: another run opening it at the
// same moment may hold that lock, which SQLite does not wait for here
// (to stay out of a deadlock), so the change is tried again a while.
bool enterWalMode(HistoryStore *store) {
    for (int waited = 0;; waited += WAL_RETRY_MS) {
        int result =
            sqlite3_exec(store->db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return true;
        // The low byte of an extended result code is its primary code, so every kind of busy is
        // tried again. Only the sleeps count towards the limit: 600000 ms in steps of 10 allows
        // 60000 of them.
        if ((result & 0xFF) != SQLITE_BUSY || waited >= BUSY_TIMEOUT_MS) {
            reportStoreFailure(*store);
            return false;
        }
        usleep(WAL_RETRY_MS * 1000);
    }
}

// Makes the tables of a new store, once: a second add that made them at
// the same moment finds them made.
bool makeTables(HistoryStore *store) {
    // The mode has to change before the transaction begins, because SQLite cannot enter WAL mode
    // inside one.
    if (!enterWalMode(store) || !beginWrite(store))
        return false;
    int version = 0;
    bool any = false;
    if (!storeState(store, &version, &any)) {
        rollback(store);
        return false;
    }
    // Looked at again under the write lock: if another run made the tables since openStore looked,
    // nothing is executed and the commit ends an empty transaction.
    if (!any && !execute(store, kSchema)) {
        rollback(store);
        return false;
    }
    return commit(store);
}

bool refuse(HistoryStore *store, const char *why) {
    reportLine("%s: %s\n", store->path, why);
    return false;
}

} // namespace

bool openStore(HistoryStore *store, const char *path, bool create) {
    store->path = path;
    store->db = nullptr;
    struct stat status;
    // Checked before SQLite is called, so db is still null and there is nothing to close on this
    // path.
    if (!create && stat(path, &status) != 0) {
        reportFileError(path);
        return false;
    }
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // A failed open usually still gives a connection, which holds the error to report and has to
    // be closed.
    if (sqlite3_open_v2(path, &store->db, flags, nullptr) != SQLITE_OK) {
        reportStoreFailure(*store);
        closeStore(store);
        return false;
    }
    sqlite3_extended_result_codes(store->db, 1);
    sqlite3_busy_timeout(store->db, BUSY_TIMEOUT_MS);
    char pragmas[128];
    // A negative cache_size counts KiB instead of pages, so -16384 asks for 16 MiB. These settings
    // belong to the connection and not the file, so each opening makes them again.
    std::snprintf(pragmas, sizeof pragmas,
                  "PRAGMA synchronous = FULL; PRAGMA cache_size = -%d; PRAGMA foreign_keys = ON",
                  CACHE_KIB);
    int version = 0;
    bool any = false;
    bool opened = execute(store, pragmas) && storeState(store, &version, &any);
    // Version 0 with tables is some other SQLite database, and is refused even with create.
    // Version 0 without tables is an empty file, which becomes a store only with create.
    if (opened && version == 0 && (any || !create))
        opened = refuse(store, "not a kelvra-history store");
    else if (opened && version == 0)
        opened = makeTables(store) && storeState(store, &version, &any);
    // After makeTables the version has been read afresh, so tables that another run made are
    // checked here too.
    if (opened && version != STORE_VERSION)
        opened = refuse(store, "a kelvra-history store of another version");
    if (!opened)
        closeStore(store);
    return opened;
}

// Statements have to be finalized first, since sqlite3_close refuses a connection that still has
// some. It accepts null, so closing a second time does nothing.
void closeStore(HistoryStore *store) {
    sqlite3_close(store->db);
    store->db = nullptr;
}

void reportStoreFailure(const HistoryStore &store) {
    int error = store.db ? sqlite3_system_errno(store.db) : 0;
    // db is null when SQLite had no memory for the connection itself; the message then comes from
    // sqlite3_errstr, which needs no connection.
    int code = store.db ? sqlite3_errcode(store.db) : SQLITE_NOMEM;
    // A file the system refused is said in the system's words.
    if (error != 0 && (code & 0xFF) == SQLITE_CANTOPEN) {
        errno = error;
        reportFileError(store.path);
        return;
    }
    reportLine("%s: %s\n", store.path, store.db ? sqlite3_errmsg(store.db) : sqlite3_errstr(code));
}

// A plain BEGIN is deferred: the view of the store is fixed by the first read after it, not by
// this call.
bool beginRead(HistoryStore *store) {
    return execute(store, "BEGIN");
}

// Takes the write lock at once, so that any waiting happens here and not at the first write, when
// a view already read could be out of date.
bool beginWrite(HistoryStore *store) {
    return execute(store, "BEGIN IMMEDIATE");
}

bool commit(HistoryStore *store) {
    if (execute(store, "COMMIT"))
        return true;
    // A COMMIT that fails can leave the transaction open. Its error has been reported by now, so
    // the rollback cannot hide it.
    rollback(store);
    return false;
}

void rollback(HistoryStore *store) {
    // SQLite ends the transaction by itself after some errors. Autocommit is then on again, and a
    // ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(store->db))
        sqlite3_exec(store->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3_stmt *prepare(HistoryStore *store, const char *sql) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(store->db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        reportStoreFailure(*store);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool step(HistoryStore *store, sqlite3_stmt *statement, bool *row) {
    // The statement is neither reset nor finalized here, so a row's columns stay readable until
    // the caller's next step.
    int result = sqlite3_step(statement);
    *row = result == SQLITE_ROW;
    if (result == SQLITE_ROW || result == SQLITE_DONE)
        return true;
    reportStoreFailure(*store);
    return false;
}

bool run(HistoryStore *store, sqlite3_stmt *statement) {
    bool row = false;
    bool done = step(store, statement, &row);
    // Makes the statement ready for its next use. Clearing the bindings turns a parameter left
    // unbound next time into NULL instead of the value from this run.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

sqlite3_stmt *prepareForNetwork(HistoryStore *store, const char *sql, int64_t network) {
    sqlite3_stmt *statement = prepare(store, sql);
    if (statement)
        sqlite3_bind_int64(statement, 1, network);
    return statement;
}

void copyColumnText(sqlite3_stmt *statement, int column, char *field, std::size_t size) {
    std::size_t length;
    const char *text = columnText(statement, column, &length);
    // The precision keeps the read within the column's bytes, which need no terminator. A field of
    // 64 bytes takes at most 63 of them, and a zero byte in the text ends the copy early.
    std::snprintf(field, size, "%.*s", static_cast<int>(length), text);
}

void readLineRun(sqlite3_stmt *statement, LineRun *run) {
    run->id = sqlite3_column_int64(statement, 0);
    // NULL reads as 0 through sqlite3_column_int, and 0 can also be a real number, so the type
    // tells a line without an address apart. It is asked first because a conversion may leave it
    // undefined.
    run->addressed = sqlite3_column_type(statement, 1) != SQLITE_NULL;
    run->zone = sqlite3_column_int(statement, 1);
    run->net = sqlite3_column_int(statement, 2);
    run->node = sqlite3_column_int(statement, 3);
    run->first = sqlite3_column_int(statement, 4);
    run->last = sqlite3_column_int(statement, 5);
    run->place = sqlite3_column_int64(statement, 6);
}

const char *columnText(sqlite3_stmt *statement, int column, std::size_t *length) {
    // The bytes belong to the statement and last only until it is stepped, reset or finalized. An
    // empty blob also comes back as a null pointer, which the return turns into "".
    const void *bytes = sqlite3_column_blob(statement, column);
    *length = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return bytes ? static_cast<const char *>(bytes) : "";
}

bool storeNetworks(HistoryStore *store, StoreNetwork **networks, std::size_t *count) {
    *networks = nullptr;
    *count = 0;
    std::size_t capacity = 0;
    sqlite3_stmt *statement = prepare(store, "SELECT id, domain FROM networks ORDER BY domain");
    if (!statement)
        return false;
    bool row = false, read;
    // The loop ends with read true when the rows run out and false on a failure. The networks read
    // before a failure stay in the array, which the caller frees in either case.
    while ((read = step(store, statement, &row)) && row) {
        if (!roomForItem(networks, *count, &capacity, FIRST_ITEMS)) {
            read = false;
            reportNoMemory(store->path);
            break;
        }
        StoreNetwork &network = (*networks)[(*count)++];
        network.id = sqlite3_column_int64(statement, 0);
        copyColumnText(statement, 1, network.domain);
    }
    sqlite3_finalize(statement);
    return read;
}

long dateOnOrBefore(const int32_t *dates, std::size_t count, int32_t date) {
    // upper_bound finds the first later date, and the one before it is wanted. With 20230407 and
    // 20230414, asking for 20230410 gives 1 - 1 = 0, and 20230401 gives -1, as does an empty
    // array.
    return static_cast<long>(std::upper_bound(dates, dates + count, date) - dates) - 1;
}
