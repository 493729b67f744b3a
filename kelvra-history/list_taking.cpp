#include "list_taking.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "change_words.h"
#include "entry_line.h"
#include "entry_pairing.h"
#include "failure_report.h"
#include "growing_array.h"
#include "history_date.h"
#include "history_settings.h"
#include "line_places.h"
#include "list_crc_check.h"
#include "list_opening.h"
#include "network_domain.h"
#include "nodelist_walk.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_hash.h"
#include "text_scan.h"

namespace {

enum {
    FIRST_ENTRIES = 1024,
    FIRST_LINE_BYTES = 1024,
    // A line is read in pieces of this size: the reader moves what is left
    // of its buffer to the front only when less than a piece is.
    LINE_PIECE_SIZE = 4096,
    PERCENT_TEXT_SIZE = 8, // "100%"
};

// A row of the store that stands in the list before the one taken (P) or
// begins in the one after it (N): one the new list may continue.
struct OldLine : LineRun {
    uint64_t hash;  // of its bytes
    bool before;    // it stands in P; else it begins in N
    bool continued; // an entry of the new list continues its row
    int32_t taker;  // the entry that stands as it does (bytes and all), or -1
    uint32_t next;  // 1 + the next old line of its address, or 0
};

// An entry line of the list taken, in its order.
struct TakenEntry {
    int64_t row;   // its own new row, or the old line's it continues or copies
    int64_t place; // -1 until it has one
    uint64_t hash; // of its bytes
    uint64_t shown;
    int32_t zone, net, node;
    int32_t old; // the old line it stands as, or -1
    bool addressed;
    bool own;        // row is its own
    bool shownKnown; // shown is set
    bool placed;     // a new row given its place as it was written
};

// The list around which the one taken is put.
struct Neighbours {
    int32_t before, after; // their dates, or 0 for none
    bool held;             // the store holds a list of the date taken
    int64_t heldDigest;
    char heldName[LIST_NAME_SIZE];
};

struct Counts {
    int64_t entries, added, removed, changed;
};

struct Taking {
    HistoryStore *store;
    int64_t network;
    int32_t date;
    Neighbours around;
    OldLine *old;
    std::size_t oldCount, oldCapacity;
    uint32_t *slots; // by address: 1 + the first old line there, or 0
    std::size_t slotCount;
    TakenEntry *entries;
    std::size_t entryCount, entryCapacity;
    char *line; // the line being read, whole
    std::size_t lineLength, lineCapacity;
    uint64_t digest; // of every entry line, in order
    NodelistWalk walk;
    bool digestOnly; // the date is held: the list is read for its digest alone
    bool failed;
    bool unreadable; // the list could not be opened or read
    sqlite3_stmt *insertLine;
    ConsolePosition position;
    int shown; // the percent shown, or -1
};

bool outOfMemory(Taking *taking, const char *path) {
    reportNoMemory(path);
    taking->failed = true;
    return false;
}

uint64_t addressHash(bool addressed, int32_t zone, int32_t net, int32_t node) {
    int32_t parts[] = {addressed ? 1 : 0, zone, net, node};
    return hashBytes(kTextHashStart, reinterpret_cast<const char *>(parts), sizeof parts);
}

bool sameAddress(const OldLine &line, bool addressed, int32_t zone, int32_t net, int32_t node) {
    return line.addressed == addressed &&
           (!addressed || (line.zone == zone && line.net == net && line.node == node));
}

// The slot of an address in the table of old lines.
std::size_t slotOf(const Taking &taking, bool addressed, int32_t zone, int32_t net, int32_t node) {
    std::size_t mask = taking.slotCount - 1;
    std::size_t slot = addressHash(addressed, zone, net, node) & mask;
    while (taking.slots[slot] &&
           !sameAddress(taking.old[taking.slots[slot] - 1], addressed, zone, net, node))
        slot = (slot + 1) & mask;
    return slot;
}

// Puts every old line in the table, each address's lines chained in the
// order they were loaded (those of P first, in place order).
bool indexOldLines(Taking *taking) {
    std::size_t count = 16;
    while (count < 2 * taking->oldCount)
        count *= 2;
    taking->slots = static_cast<uint32_t *>(std::calloc(count, sizeof *taking->slots));
    if (!taking->slots)
        return false;
    taking->slotCount = count;
    for (std::size_t i = taking->oldCount; i-- > 0;) {
        OldLine &line = taking->old[i];
        std::size_t slot = slotOf(*taking, line.addressed, line.zone, line.net, line.node);
        line.next = taking->slots[slot];
        taking->slots[slot] = static_cast<uint32_t>(i + 1);
    }
    return true;
}

// Loads the old lines that statement gives (id, zone, net, node, first,
// last, place, hash), of P when before.
bool loadOldLines(Taking *taking, sqlite3_stmt *statement, bool before) {
    bool row = false, read;
    while ((read = step(taking->store, statement, &row)) && row) {
        if (!roomForItem(&taking->old, taking->oldCount, &taking->oldCapacity, FIRST_ENTRIES))
            return outOfMemory(taking, taking->store->path);
        OldLine &line = taking->old[taking->oldCount++];
        line = OldLine{};
        readLineRun(statement, &line);
        line.hash = static_cast<uint64_t>(sqlite3_column_int64(statement, 7));
        line.before = before;
        line.taker = -1;
    }
    sqlite3_finalize(statement);
    return read;
}

// The lines of P (every one that stands in it, in place order) and those
// that begin in N.
bool loadNeighbourLines(Taking *taking) {
    const char *const kColumns = "SELECT id, zone, net, node, first, last, place, hash FROM lines ";
    char sql[256];
    if (taking->around.before) {
        // P is the newest list when N is none: its lines are those still open.
        std::snprintf(sql, sizeof sql, "%s%s", kColumns,
                      taking->around.after
                          ? "WHERE network = ?1 AND last >= ?2 AND first <= ?2 ORDER BY place"
                          : "WHERE network = ?1 AND last = ?3 ORDER BY place");
        sqlite3_stmt *statement = prepare(taking->store, sql);
        if (!statement)
            return false;
        sqlite3_bind_int64(statement, 1, taking->network);
        sqlite3_bind_int(statement, 2, taking->around.before);
        sqlite3_bind_int(statement, 3, kOpenEnd);
        if (!loadOldLines(taking, statement, true))
            return false;
    }
    if (taking->around.after) {
        std::snprintf(sql, sizeof sql, "%s%s", kColumns,
                      "WHERE network = ?1 AND first = ?2 ORDER BY place");
        sqlite3_stmt *statement = prepare(taking->store, sql);
        if (!statement)
            return false;
        sqlite3_bind_int64(statement, 1, taking->network);
        sqlite3_bind_int(statement, 2, taking->around.after);
        if (!loadOldLines(taking, statement, false))
            return false;
    }
    return indexOldLines(taking) || outOfMemory(taking, taking->store->path);
}

// The old line at the address that stands as the line does and that no
// entry continues yet, one of P first; -1 when none.
int32_t findOldLine(const Taking &taking, bool addressed, int32_t zone, int32_t net, int32_t node,
                    uint64_t hash) {
    std::size_t slot = slotOf(taking, addressed, zone, net, node);
    for (bool before : {true, false}) {
        for (uint32_t at = taking.slots[slot]; at; at = taking.old[at - 1].next) {
            const OldLine &line = taking.old[at - 1];
            if (line.before == before && line.taker < 0 && line.hash == hash)
                return static_cast<int32_t>(at - 1);
        }
    }
    return -1;
}

int32_t lastOfNew(const Taking &taking) {
    return taking.around.after ? taking.date : kOpenEnd;
}

// Writes the new row of an entry line.
bool insertLine(Taking *taking, const TakenEntry &entry, const NodelistEntry &split,
                uint64_t hash) {
    sqlite3_stmt *insert = taking->insertLine;
    sqlite3_bind_int64(insert, 1, taking->network);
    if (entry.addressed) {
        sqlite3_bind_int(insert, 2, entry.zone);
        sqlite3_bind_int(insert, 3, entry.net);
        sqlite3_bind_int(insert, 4, entry.node);
    }
    sqlite3_bind_int(insert, 5, taking->date);
    sqlite3_bind_int(insert, 6, lastOfNew(*taking));
    sqlite3_bind_int64(insert, 7, entry.placed ? entry.place : 0);
    sqlite3_bind_text(insert, 8, nodeKindName(split.kind), -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 9, entryMarks(split));
    sqlite3_bind_int64(insert, 10, static_cast<int64_t>(hash));
    sqlite3_bind_blob(insert, 11, taking->line, static_cast<int>(taking->lineLength),
                      SQLITE_STATIC);
    return run(taking->store, insert);
}

// Takes the entry line read whole into taking->line.
bool takeEntryLine(Taking *taking) {
    const char *text = taking->line;
    std::size_t length = taking->lineLength;
    uint64_t hash = hashBytes(kTextHashStart, text, length);
    taking->digest = hashBytes(taking->digest, reinterpret_cast<const char *>(&hash), sizeof hash);
    if (taking->digestOnly)
        return true;
    NodelistEntry split;
    splitLineText(text, length, &split);
    if (split.numbered)
        followSection(&taking->walk, split.kind, entryNumber(split));
    TakenEntry entry = {};
    entry.addressed = split.numbered;
    if (entry.addressed) {
        entry.zone = taking->walk.zone;
        entry.net = taking->walk.net;
        entry.node = opensSection(split.kind) ? 0 : entryNumber(split);
    }
    entry.hash = hash;
    entry.old = findOldLine(*taking, entry.addressed, entry.zone, entry.net, entry.node, hash);
    // What it shows counts only where it is no line of P as it stood.
    entry.shownKnown = entry.old < 0 || !taking->old[entry.old].before;
    if (entry.shownKnown)
        entry.shown = entryShownHash(split);
    if (entry.old >= 0) {
        OldLine &line = taking->old[entry.old];
        line.continued = true;
        line.taker = static_cast<int32_t>(taking->entryCount);
        entry.row = line.id;
        entry.place = line.place;
    } else {
        entry.own = true;
        // The network's first lines are placed as they come.
        entry.placed = taking->oldCount == 0 && !taking->around.after;
        entry.place = entry.placed ? static_cast<int64_t>(taking->entryCount + 1) * kPlaceGap : -1;
        if (!insertLine(taking, entry, split, hash))
            return false;
        entry.row = sqlite3_last_insert_rowid(taking->store->db);
    }
    if (!roomForItem(&taking->entries, taking->entryCount, &taking->entryCapacity, FIRST_ENTRIES))
        return outOfMemory(taking, taking->store->path);
    taking->entries[taking->entryCount++] = entry;
    return true;
}

bool growLine(Taking *taking, std::size_t more) {
    std::size_t needed = taking->lineLength + more;
    if (needed <= taking->lineCapacity)
        return true;
    std::size_t capacity =
        taking->lineCapacity ? taking->lineCapacity : std::size_t{FIRST_LINE_BYTES};
    while (capacity < needed)
        capacity *= 2;
    char *grown = static_cast<char *>(std::realloc(taking->line, capacity));
    if (!grown)
        return false;
    taking->line = grown;
    taking->lineCapacity = capacity;
    return true;
}

void showProgress(Taking *taking, const TextInput &input) {
    struct stat status;
    if (!displayShown() || fstat(input.descriptor, &status) != 0 || status.st_size <= 0)
        return;
    // The file's own offset: a packed list's is that of its archive.
    off_t at = lseek(input.descriptor, 0, SEEK_CUR);
    int percent = at >= status.st_size ? 100 : static_cast<int>(at * 100 / status.st_size);
    if (at < 0 || percent == taking->shown)
        return;
    taking->shown = percent;
    char text[PERCENT_TEXT_SIZE];
    int length = std::snprintf(text, sizeof text, "%d%%", percent);
    showInPlace(text, static_cast<std::size_t>(length), &taking->position);
}

// Reads every line of the text, each whole however long, and takes those
// that are no comment. False when the store failed or memory ran out.
bool readLines(Taking *taking, TextInput *input, const char *path) {
    TextLine piece;
    bool comment = false, open = false; // a line begun and not yet taken
    int64_t lines = 0;
    while (findTextLine(input, LINE_PIECE_SIZE, &piece)) {
        bool ends = endsItsLine(piece) || piece.endsText;
        if (!piece.continuesLine) {
            taking->lineLength = 0;
            comment = isCommentLine(piece.start);
            open = true;
            if ((++lines & 0x3FF) == 0)
                showProgress(taking, *input);
        }
        std::size_t text = endsItsLine(piece) ? piece.length - 1 : piece.length;
        if (!comment) {
            if (!growLine(taking, text + 1))
                return outOfMemory(taking, path);
            std::memcpy(taking->line + taking->lineLength, piece.start, text);
            taking->lineLength += text;
        }
        passTextLine(input, piece);
        if (ends) {
            open = false;
            if (!comment && !takeEntryLine(taking))
                return false;
        }
    }
    // A last line without its line end, as long as whole pieces.
    return !open || comment || takeEntryLine(taking);
}

// The network's id, made when the store has none for its domain.
bool networkOf(Taking *taking, const char *domain) {
    sqlite3_stmt *insert =
        prepare(taking->store, "INSERT INTO networks (domain) VALUES (?1) ON CONFLICT DO NOTHING");
    sqlite3_stmt *select = prepare(taking->store, "SELECT id FROM networks WHERE domain = ?1");
    bool row = false;
    bool found = insert && select;
    if (found) {
        sqlite3_bind_text(insert, 1, domain, -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 1, domain, -1, SQLITE_STATIC);
        found = run(taking->store, insert) && step(taking->store, select, &row) && row;
    }
    if (found)
        taking->network = sqlite3_column_int64(select, 0);
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    return found;
}

// The lists around the date, and the one of the date itself.
bool findNeighbours(Taking *taking) {
    Neighbours &around = taking->around;
    around = Neighbours{};
    sqlite3_stmt *statement = prepare(
        taking->store, "SELECT (SELECT max(date) FROM lists WHERE network = ?1 AND date < ?2),"
                       " (SELECT min(date) FROM lists WHERE network = ?1 AND date > ?2),"
                       " (SELECT digest FROM lists WHERE network = ?1 AND date = ?2),"
                       " (SELECT name FROM lists WHERE network = ?1 AND date = ?2)");
    if (!statement)
        return false;
    sqlite3_bind_int64(statement, 1, taking->network);
    sqlite3_bind_int(statement, 2, taking->date);
    bool row = false;
    bool found = step(taking->store, statement, &row) && row;
    if (found) {
        around.before = sqlite3_column_int(statement, 0);
        around.after = sqlite3_column_int(statement, 1);
        around.held = sqlite3_column_type(statement, 2) != SQLITE_NULL;
        around.heldDigest = sqlite3_column_int64(statement, 2);
        copyColumnText(statement, 3, around.heldName);
    }
    sqlite3_finalize(statement);
    return found;
}

// Runs statement (prepared, its parameters bound from ?1 on to values,
// count of them) once.
bool runWith(HistoryStore *store, sqlite3_stmt *statement, const int64_t *values,
             std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sqlite3_bind_int64(statement, static_cast<int>(i + 1), values[i]);
    return run(store, statement);
}

// Copies the row id into a new row of the network from first to last,
// without a place; *copy is its id.
bool copyRow(Taking *taking, sqlite3_stmt *statement, int64_t id, int32_t first, int32_t last,
             int64_t place, int64_t *copy) {
    const int64_t values[] = {first, last, place, id};
    if (!runWith(taking->store, statement, values, 4))
        return false;
    *copy = sqlite3_last_insert_rowid(taking->store->db);
    return true;
}

// The old line at the entry's address that stands as it does, continues
// no other entry, and whose place lies between low and high; -1 when none.
int32_t fittingOldLine(const Taking &taking, const TakenEntry &entry, int64_t low, int64_t high) {
    std::size_t slot = slotOf(taking, entry.addressed, entry.zone, entry.net, entry.node);
    for (uint32_t at = taking.slots[slot]; at; at = taking.old[at - 1].next) {
        const OldLine &line = taking.old[at - 1];
        if (!line.continued && line.hash == entry.hash && line.place > low && line.place < high)
            return static_cast<int32_t>(at - 1);
    }
    return -1;
}

// Lets the entry at index continue the old line at line, whose place fits
// its neighbours' (a line given twice, as it was, may have matched the
// other line first). Its own row goes; an entry that merely stood as the
// old line stands as none.
bool adoptOldLine(Taking *taking, std::size_t index, int32_t at, sqlite3_stmt *drop) {
    TakenEntry &entry = taking->entries[index];
    OldLine &line = taking->old[at];
    if (entry.own && !runWith(taking->store, drop, &entry.row, 1))
        return false;
    if (line.taker >= 0 && static_cast<std::size_t>(line.taker) != index)
        taking->entries[line.taker].old = -1;
    if (entry.old >= 0 && taking->old[entry.old].taker == static_cast<int32_t>(index))
        taking->old[entry.old].taker = -1;
    line.continued = true;
    line.taker = static_cast<int32_t>(index);
    entry.old = at;
    entry.own = false;
    entry.row = line.id;
    entry.place = line.place;
    return true;
}

// Marks the entries whose old lines keep their places: the most that rise
// in the list's order; the others lose their places.
bool keepRising(Taking *taking) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < taking->entryCount; ++i)
        count += !taking->entries[i].own;
    int64_t *places = static_cast<int64_t *>(std::malloc((count + 1) * sizeof *places));
    bool *kept = static_cast<bool *>(std::malloc(count + 1));
    bool ordered = places && kept;
    if (ordered) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < taking->entryCount; ++i) {
            if (!taking->entries[i].own)
                places[at++] = taking->entries[i].place;
        }
        ordered = keepRisingPlaces(places, count, kept);
    }
    for (std::size_t i = 0, at = 0; ordered && i < taking->entryCount; ++i) {
        TakenEntry &entry = taking->entries[i];
        if (entry.own || kept[at++])
            continue;
        taking->old[entry.old].continued = false;
        entry.place = -1;
    }
    std::free(places);
    std::free(kept);
    return ordered || outOfMemory(taking, taking->store->path);
}

// The entries that stand as an old line does but out of the order of the
// places around them get rows of their own (moved lines), unless another
// old line that stands as they do fits there.
bool keepOrder(Taking *taking, sqlite3_stmt *copy) {
    if (!keepRising(taking))
        return false;
    int64_t *after = static_cast<int64_t *>(std::malloc((taking->entryCount + 1) * sizeof *after));
    sqlite3_stmt *drop = prepare(taking->store, "DELETE FROM lines WHERE id = ?1");
    bool kept = after && drop;
    if (!after)
        outOfMemory(taking, taking->store->path);
    // The place of the next entry that keeps one, for each entry.
    int64_t next = INT64_MAX;
    for (std::size_t i = taking->entryCount; kept && i-- > 0;) {
        after[i] = next;
        if (taking->entries[i].place >= 0)
            next = taking->entries[i].place;
    }
    int64_t before = 0;
    for (std::size_t i = 0; kept && i < taking->entryCount; ++i) {
        TakenEntry &entry = taking->entries[i];
        if (entry.place < 0 && taking->oldCount > 0) {
            int32_t at = fittingOldLine(*taking, entry, before, after[i]);
            kept = at < 0 || adoptOldLine(taking, i, at, drop);
        }
        if (entry.place >= 0)
            before = entry.place;
    }
    for (std::size_t i = 0; kept && i < taking->entryCount; ++i) {
        TakenEntry &entry = taking->entries[i];
        if (entry.own || entry.place >= 0)
            continue;
        kept = copyRow(taking, copy, entry.row, taking->date, lastOfNew(*taking), 0, &entry.row);
        entry.own = true;
    }
    std::free(after);
    sqlite3_finalize(drop);
    return kept;
}

// Deals the places of the network's rows anew, in their order, kPlaceGap
// apart, and reads those of the rows the entries continue.
bool dealPlacesAnew(Taking *taking) {
    sqlite3_stmt *deal =
        prepare(taking->store, "UPDATE lines SET place = ranked.rank * ?2 FROM"
                               " (SELECT id, dense_rank() OVER (ORDER BY place) AS rank"
                               " FROM lines WHERE network = ?1) AS ranked"
                               " WHERE lines.id = ranked.id");
    sqlite3_stmt *read = prepare(taking->store, "SELECT place FROM lines WHERE id = ?1");
    const int64_t values[] = {taking->network, kPlaceGap};
    bool dealt = deal && read && runWith(taking->store, deal, values, 2);
    for (std::size_t i = 0; i < taking->entryCount && dealt; ++i) {
        TakenEntry &entry = taking->entries[i];
        if (entry.own)
            continue;
        bool row = false;
        sqlite3_bind_int64(read, 1, entry.row);
        dealt = step(taking->store, read, &row) && row;
        if (dealt)
            entry.place = sqlite3_column_int64(read, 0);
        sqlite3_reset(read);
    }
    sqlite3_finalize(deal);
    sqlite3_finalize(read);
    return dealt;
}

// Gives the new rows their places between their neighbours'.
bool placeRows(Taking *taking) {
    int64_t *places =
        static_cast<int64_t *>(std::malloc((taking->entryCount + 1) * sizeof *places));
    if (!places)
        return outOfMemory(taking, taking->store->path);
    bool placed = true;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < taking->entryCount; ++i)
            places[i] = taking->entries[i].place;
        if (placeNewLines(places, taking->entryCount))
            break;
        if (round == 1 || !dealPlacesAnew(taking)) {
            placed = false;
            break;
        }
    }
    sqlite3_stmt *update =
        placed ? prepare(taking->store, "UPDATE lines SET place = ?1 WHERE id = ?2") : nullptr;
    placed = placed && update;
    for (std::size_t i = 0; i < taking->entryCount && placed; ++i) {
        TakenEntry &entry = taking->entries[i];
        if (entry.place >= 0)
            continue;
        entry.place = places[i];
        const int64_t values[] = {entry.place, entry.row};
        placed = runWith(taking->store, update, values, 2);
    }
    sqlite3_finalize(update);
    std::free(places);
    return placed;
}

// Ends and begins the old rows around the list taken.
bool fitRuns(Taking *taking, sqlite3_stmt *copy) {
    sqlite3_stmt *setLast = prepare(taking->store, "UPDATE lines SET last = ?1 WHERE id = ?2");
    sqlite3_stmt *setFirst = prepare(taking->store, "UPDATE lines SET first = ?1 WHERE id = ?2");
    bool fitted = setLast && setFirst;
    const Neighbours &around = taking->around;
    for (std::size_t i = 0; i < taking->oldCount && fitted; ++i) {
        const OldLine &line = taking->old[i];
        if (line.continued && line.before && around.after && line.last < around.after) {
            const int64_t values[] = {taking->date, line.id};
            fitted = runWith(taking->store, setLast, values, 2);
        } else if (line.continued && !line.before) {
            const int64_t values[] = {taking->date, line.id};
            fitted = runWith(taking->store, setFirst, values, 2);
        } else if (!line.continued && line.before && (!around.after || line.last >= around.after)) {
            // It stands in P and not here: its row ends at P, and goes on
            // from N as it did.
            int64_t rest;
            const int64_t values[] = {around.before, line.id};
            fitted = runWith(taking->store, setLast, values, 2) &&
                     (!around.after ||
                      copyRow(taking, copy, line.id, around.after, line.last, line.place, &rest));
        }
    }
    sqlite3_finalize(setLast);
    sqlite3_finalize(setFirst);
    return fitted;
}

// What an old line of P shows, read from its text.
bool shownOfOld(Taking *taking, sqlite3_stmt *read, int64_t id, uint64_t *shown) {
    sqlite3_bind_int64(read, 1, id);
    bool row = false;
    bool found = step(taking->store, read, &row) && row;
    if (found) {
        std::size_t length;
        const char *text = columnText(read, 0, &length);
        NodelistEntry entry;
        splitLineText(text, length, &entry);
        *shown = entryShownHash(entry);
    }
    sqlite3_reset(read);
    return found;
}

// One side of an address's changes against P.
struct Candidate {
    int32_t zone, net, node;
    bool now;     // of the list taken; else of P
    int64_t item; // its entry, or its old line
    int64_t order;
};

// By address, P's first, each side in its order.
bool candidateBefore(const Candidate &a, const Candidate &b) {
    return std::tie(a.zone, a.net, a.node, a.now, a.order) <
           std::tie(b.zone, b.net, b.node, b.now, b.order);
}

// Counts the entries added, removed and changed since P, paired address by
// address as the changes are.
bool countChanges(Taking *taking, Counts *counts) {
    std::size_t capacity = taking->entryCount + taking->oldCount + 1;
    Candidate *candidates = static_cast<Candidate *>(std::malloc(capacity * sizeof *candidates));
    PairedEntry *pairs = static_cast<PairedEntry *>(std::malloc(capacity * sizeof *pairs));
    sqlite3_stmt *read = prepare(taking->store, "SELECT text FROM lines WHERE id = ?1");
    if (!candidates || !pairs || !read) {
        std::free(candidates);
        std::free(pairs);
        sqlite3_finalize(read);
        return read ? outOfMemory(taking, taking->store->path) : false;
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < taking->entryCount; ++i) {
        const TakenEntry &entry = taking->entries[i];
        counts->entries += entry.addressed;
        bool same = entry.old >= 0 && taking->old[entry.old].before &&
                    taking->old[entry.old].taker == static_cast<int32_t>(i);
        if (entry.addressed && !same)
            candidates[count++] = {entry.zone,
                                   entry.net,
                                   entry.node,
                                   true,
                                   static_cast<int64_t>(i),
                                   static_cast<int64_t>(i)};
    }
    for (std::size_t i = 0; i < taking->oldCount; ++i) {
        const OldLine &line = taking->old[i];
        if (line.addressed && line.before && line.taker < 0)
            candidates[count++] = {line.zone, line.net, line.node, false, static_cast<int64_t>(i),
                                   line.place};
    }
    std::sort(candidates, candidates + count, candidateBefore);
    bool fine = true;
    for (std::size_t from = 0; from < count && fine;) {
        std::size_t to = from, split = from;
        while (to < count && candidates[to].zone == candidates[from].zone &&
               candidates[to].net == candidates[from].net &&
               candidates[to].node == candidates[from].node)
            split += !candidates[to++].now;
        std::size_t olds = split - from, news = to - split;
        if (olds == 0 || news == 0) {
            counts->added += static_cast<int64_t>(news);
            counts->removed += static_cast<int64_t>(olds);
            from = to;
            continue;
        }
        for (std::size_t i = from; i < to && fine; ++i) {
            const Candidate &candidate = candidates[i];
            const TakenEntry *entry = candidate.now ? &taking->entries[candidate.item] : nullptr;
            if (entry && entry->shownKnown)
                pairs[i].shown = entry->shown;
            else if (entry) // it stands as an old line: its row holds its text
                fine = shownOfOld(taking, read, entry->row, &pairs[i].shown);
            else
                fine = shownOfOld(taking, read, taking->old[candidate.item].id, &pairs[i].shown);
        }
        pairEntries(pairs + from, olds, pairs + split, news);
        for (std::size_t i = split; i < to; ++i) {
            counts->added += pairs[i].partner < 0;
            counts->changed += pairs[i].partner >= 0 && !pairs[i].same;
        }
        for (std::size_t i = from; i < split; ++i)
            counts->removed += pairs[i].partner < 0;
        from = to;
    }
    std::free(candidates);
    std::free(pairs);
    sqlite3_finalize(read);
    return fine;
}

bool recordList(Taking *taking, const FoundList &found, const char *path, const Counts &counts) {
    sqlite3_stmt *insert =
        prepare(taking->store, "INSERT INTO lists (network, date, name, file, header, entries,"
                               " digest) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!insert)
        return false;
    char name[LIST_NAME_SIZE];
    listDisplayName(found, name);
    sqlite3_bind_int64(insert, 1, taking->network);
    sqlite3_bind_int(insert, 2, taking->date);
    sqlite3_bind_text(insert, 3, name, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, path, -1, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 5, found.firstLine, static_cast<int>(std::strlen(found.firstLine)),
                      SQLITE_STATIC);
    sqlite3_bind_int64(insert, 6, counts.entries);
    sqlite3_bind_int64(insert, 7, static_cast<int64_t>(taking->digest));
    bool recorded = run(taking->store, insert);
    sqlite3_finalize(insert);
    return recorded;
}

// Puts the lines read into their rows and places, and records the list.
bool fitList(Taking *taking, const FoundList &found, const char *path, Counts *counts) {
    sqlite3_stmt *copy =
        prepare(taking->store, "INSERT INTO lines (network, zone, net, node, first, last, place,"
                               " kind, marks, hash, text) SELECT network, zone, net, node, ?1,"
                               " ?2, ?3, kind, marks, hash, text FROM lines WHERE id = ?4");
    bool fitted = copy && keepOrder(taking, copy) && placeRows(taking) && fitRuns(taking, copy) &&
                  countChanges(taking, counts) && recordList(taking, found, path, *counts);
    sqlite3_finalize(copy);
    return fitted;
}

void freeTaking(Taking *taking) {
    std::free(taking->old);
    std::free(taking->slots);
    std::free(taking->entries);
    std::free(taking->line);
    sqlite3_finalize(taking->insertLine);
    *taking = Taking{};
}

void writeTakenLine(const char *path, const char *domain, int32_t date, const Counts &counts) {
    char day[DATE_TEXT_SIZE];
    formatDate(date, day);
    std::fprintf(resultStream(), "%s (%s, %s): %lld %s, %lld added, %lld removed, %lld changed\n",
                 path, domain, day, static_cast<long long>(counts.entries),
                 entryNoun(counts.entries), static_cast<long long>(counts.added),
                 static_cast<long long>(counts.removed), static_cast<long long>(counts.changed));
}

// Reads the list's text into the store's transaction. TAKE_TAKEN when it
// is to be committed (or compared, when its date is held).
TakeOutcome readList(Taking *taking, const ListScan &scan, const FoundList &found,
                     const char *path) {
    static TextInput input;
    static PackedMember member;
    char opened[KELVRA_PATH_MAX];
    if (!openListText(&input, &member, scan, found, opened)) {
        taking->unreadable = true;
        return TAKE_FAILED;
    }
    ListCrc crc = {};
    followTextInput(&input, listCrcFollower(&crc));
    taking->walk = NodelistWalk{};
    taking->walk.known = true;
    taking->digest = kTextHashStart;
    taking->shown = -1;
    bool read = readLines(taking, &input, path);
    bool readFailed = input.error != 0; // said as it happened
    closeTextInput(&input);
    taking->unreadable = readFailed;
    if (!read || readFailed)
        return TAKE_FAILED;
    ListCrcResult result = finishListCrc(crc);
    if (!taking->digestOnly && crcFails(result) && !historySettings.force) {
        reportCrcFails(path, result, " (passed over)");
        return TAKE_REFUSED;
    }
    return TAKE_TAKEN;
}

// A list of a date the store holds: the same one is passed over in
// silence, another is refused.
TakeOutcome compareHeld(const Taking &taking, const char *path, const char *domain) {
    if (static_cast<int64_t>(taking.digest) == taking.around.heldDigest)
        return TAKE_HELD;
    char day[DATE_TEXT_SIZE];
    formatDate(taking.date, day);
    reportLine("%s: the store holds another %s list of %s, %s, with other entries (passed over)\n",
               path, domain, day, taking.around.heldName);
    return TAKE_REFUSED;
}

TakeOutcome takeInTransaction(Taking *taking, const ListScan &scan, const FoundList &found,
                              const char *path, const char *domain) {
    if (!networkOf(taking, domain) || !findNeighbours(taking))
        return TAKE_FAILED;
    taking->digestOnly = taking->around.held;
    if (!taking->digestOnly) {
        taking->insertLine =
            prepare(taking->store, "INSERT INTO lines (network, zone, net, node, first, last,"
                                   " place, kind, marks, hash, text) VALUES (?1, ?2, ?3, ?4, ?5,"
                                   " ?6, ?7, ?8, ?9, ?10, ?11)");
        if (!taking->insertLine || !loadNeighbourLines(taking))
            return TAKE_FAILED;
    }
    TakeOutcome outcome = readList(taking, scan, found, path);
    if (outcome != TAKE_TAKEN)
        return outcome;
    if (taking->digestOnly)
        return compareHeld(*taking, path, domain);
    Counts counts = {};
    if (!fitList(taking, found, path, &counts) || !commit(taking->store))
        return TAKE_FAILED;
    writeTakenLine(path, domain, taking->date, counts);
    return TAKE_TAKEN;
}

} // namespace

void listDisplayName(const FoundList &found, char (&name)[LIST_NAME_SIZE]) {
    std::snprintf(name, sizeof name, "%s", found.packed ? found.member : found.name);
    STRTOUPPER(name);
}

TakeOutcome takeList(HistoryStore *store, const ListScan &scan, const FoundList &found,
                     const char *path) {
    char domain[DOMAIN_SIZE];
    domainOfStem(found.stem, domain);
    static Taking taking;
    taking = Taking{};
    taking.store = store;
    taking.date = found.date;
    char name[LIST_NAME_SIZE];
    listDisplayName(found, name);
    statusNodelistName(name);
    statusText("  Taking: ");
    rememberStatusPosition(&taking.position);
    // A store that cannot begin the list's transaction failed as one that
    // cannot commit it: the line is ended and no other list is tried.
    TakeOutcome outcome =
        beginWrite(store) ? takeInTransaction(&taking, scan, found, path, domain) : TAKE_FAILED;
    statusMark(outcome == TAKE_FAILED ? "Failed" : "Done", &taking.position);
    startOwnLine();
    if (outcome != TAKE_TAKEN || taking.digestOnly)
        rollback(store);
    if (outcome == TAKE_FAILED && !taking.unreadable)
        outcome = TAKE_STORE_FAILED;
    freeTaking(&taking);
    return outcome;
}
