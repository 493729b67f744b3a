/*
 * Brings the newest nodelist forward by applying nodediffs one after another until none fits.
 * runUpdate scans lists and diffs, then loops: applicableDiffs picks the diffs whose first line
 * equals the current list's, and applyStep makes the next list, checks its CRC and has
 * placeMadeList put it under its name. The list made becomes the current one, so its first line
 * decides which diff comes next. A failed step ends the run, but the lists placed before it stay.
 * In a dry run the lists made live only in their own files and are dropped.
 */
#include "list_update.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "entry_json.h"
#include "failure_report.h"
#include "kelvra_private.h"
#include "list_opening.h"
#include "made_list.h"
#include "network_domain.h"
#include "nodediff.h"
#include "nodelist_crc.h"
#include "nodelist_header.h"
#include "nodelist_session.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_hash.h"
#include "text_scan.h"
#include "update_settings.h"

namespace {

enum {
    MAX_APPLICABLE = 16,    // copies of one diff that apply to one list
    DIFF_PIECE_SIZE = 4096, // a diff's line is hashed in pieces of this size
};

// The list the next nodediff applies to: one of the directory's, or one made
// by the step before (in a dry run, kept in its own file until the next).
struct Current {
    char name[LIST_NAME_SIZE];
    char header[LIST_LINE_SIZE];
    const FoundList *found; // NULL: made
    MadeList made;
    // When true, made is a dry run's own file, to be dropped once replaced or at the end. When
    // false with found NULL, made.path only names a list in the directory, which must not be
    // dropped.
    bool madeHere; // made stands for the list
};

struct Update {
    ListScan lists, diffs;
    char stem[LIST_NAME_SIZE]; // the lists' stem, as the newest one's name writes it
    char domain[DOMAIN_SIZE];
    Current current;
    bool *applied; // per diff of the scan
    int steps;
};

// One pair of inputs serves the whole chain, so each must be closed before another function opens
// it: firstLineOf reads through listText, which applyStep has closed by then, and sameDiffs is
// done with diffText before applyStep needs it.
TextInput listText, diffText;
PackedMember listMember, diffMember;

bool openCurrent(Update *update) {
    char path[KELVRA_PATH_MAX];
    Current &current = update->current;
    if (current.found)
        return openListText(&listText, &listMember, update->lists, *current.found, path);
    if (openTextInput(&listText, current.made.path, reportReadError) == TEXT_OPENED)
        return true;
    reportFileError(current.made.path);
    return false;
}

// The hash is carried from piece to piece, so a line of any length needs no buffer of its own. A
// read error ends the loop just as the end of the text does: the caller must look at diff->error
// before using the hash.
uint64_t diffTextHash(TextInput *diff) {
    uint64_t hash = kTextHashStart;
    TextLine line;
    while (findTextLine(diff, DIFF_PIECE_SIZE, &line)) {
        hash = hashBytes(hash, line.start, line.length);
        passTextLine(diff, line);
    }
    return hash;
}

// The diffs not yet applied whose first line is the current list's.
std::size_t applicableDiffs(const Update &update, std::size_t (&found)[MAX_APPLICABLE]) {
    // The whole first line is matched, not a name or date, which ties a diff to one list's header.
    // The search stops once found is full.
    std::size_t count = 0;
    for (std::size_t i = 0; i < update.diffs.count && count < MAX_APPLICABLE; ++i) {
        const FoundList &diff = update.diffs.lists[i];
        if (!update.applied[i] && !diff.cause[0] &&
            std::strcmp(diff.firstLine, update.current.header) == 0)
            found[count++] = i;
    }
    return count;
}

// Several diffs for one list must be one diff (a plain and a packed copy).
bool sameDiffs(const Update &update, const std::size_t *found, std::size_t count) {
    // The unpacked texts are compared by their hashes, so a plain and a packed copy agree. A copy
    // that cannot be opened or read to its end makes the answer false, and then none is applied.
    uint64_t first = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char path[KELVRA_PATH_MAX];
        if (!openListText(&diffText, &diffMember, update.diffs, update.diffs.lists[found[i]], path))
            return false;
        uint64_t hash = diffTextHash(&diffText);
        bool failed = diffText.error != 0;
        closeTextInput(&diffText);
        if (failed)
            return false;
        if (i == 0)
            first = hash;
        else if (hash != first)
            return false;
    }
    return true;
}

// The made list's name: the stem, its letter case kept, and the day (1 to 366).
void madeName(const Update &update, int32_t day, char (&name)[LIST_NAME_SIZE]) {
    // Three digits for each day: 45 gives 0, 4 and 5, hence ".045", and 300 gives ".300".
    char extension[] = {'.', static_cast<char>('0' + day / 100),
                        static_cast<char>('0' + day / 10 % 10), static_cast<char>('0' + day % 10),
                        '\0'};
    joinTexts(name, sizeof name, update.stem, extension);
}

// The first line of a file already of the made list's name, or false.
bool firstLineOf(const char *path, char (&line)[LIST_LINE_SIZE]) {
    // Opened without reportReadError, since finding no file of that name is the usual case. An
    // empty file still returns true, so that placeMadeList does not write over it.
    TextInput *input = &listText;
    if (openTextInput(input, path) != TEXT_OPENED)
        return false;
    std::size_t length = readTextLine(input, line, sizeof line);
    closeTextInput(input);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    return true;
}

// Within each run of changes at one address, the first dropped is paired with the first added, the
// second with the second, and so on. This relies on the changes standing together by address, the
// dropped ones first. With two dropped and three added, firstAdded is i + 2 and the rounds write
// two "changed" and one "added"; with two dropped and one added, one "changed" and one "removed".
void writeChanges(const Update &update, const char *list, DiffChanges *changes) {
    std::size_t i = 0;
    static NodelistEntry now, was;
    while (i < changes->count) {
        const EntryChange &first = changes->items[i];
        std::size_t end = i;
        while (end < changes->count && changes->items[end].zone == first.zone &&
               changes->items[end].net == first.net && changes->items[end].node == first.node)
            ++end;
        std::size_t dropped = i, added = i;
        while (added < end && !changes->items[added].added)
            ++added;
        std::size_t firstAdded = added;
        for (; dropped < firstAdded || added < end; ++dropped, ++added) {
            bool hasWas = dropped < firstAdded, hasNow = added < end;
            const EntryChange &shown = hasNow ? changes->items[added] : changes->items[dropped];
            splitEntry(shown.line, &now);
            JsonEntry entry = {shown.zone, shown.net, shown.node, update.domain,
                               &now,       false,     nullptr};
            if (hasWas && hasNow) {
                splitEntry(changes->items[dropped].line, &was);
                JsonEntry old = {shown.zone, shown.net, shown.node, update.domain,
                                 &was,       false,     nullptr};
                writeJsonChange(resultStream(), list, "changed", entry, &old);
            } else {
                writeJsonChange(resultStream(), list, hasNow ? "added" : "removed", entry, nullptr);
            }
        }
        i = end;
    }
}

// The made list's file, or the step fails.
enum Step { STEP_DONE, STEP_CURRENT, STEP_FAILED };

Step placeMadeList(Update *update, MadeList *made, const DiffResult &result,
                   const char (&name)[LIST_NAME_SIZE]) {
    char path[KELVRA_PATH_MAX];
    joinTexts(path, sizeof path, update->lists.directory, name);
    char existing[LIST_LINE_SIZE];
    if (firstLineOf(path, existing)) {
        // A list already of that name is not written over, so the one made goes, whatever the
        // other holds. An equal first line means the step was done before, and the chain goes on
        // from the file found.
        dropMadeList(made);
        if (std::strcmp(existing, result.header) == 0) {
            std::fprintf(errorStream(), "%s is current already\n", path);
            return STEP_CURRENT;
        }
        std::fprintf(errorStream(), "%s: another list of that name is here; nothing is written\n",
                     path);
        return STEP_FAILED;
    }
    if (updateSettings.dryRun)
        return STEP_DONE;
    return keepMadeList(made, path) ? STEP_DONE : STEP_FAILED;
}

// Applies the diff to the current list; the list made becomes the current
// one.
Step applyStep(Update *update, std::size_t index) {
    const FoundList &diff = update->diffs.lists[index];
    char diffPath[KELVRA_PATH_MAX];
    statusNodelistName(update->current.name);
    statusText("  Applying ");
    statusText(diff.name);
    statusText(": ");
    MadeList made;
    if (!openCurrent(update))
        return STEP_FAILED;
    if (!openListText(&diffText, &diffMember, update->diffs, diff, diffPath)) {
        closeTextInput(&listText);
        return STEP_FAILED;
    }
    if (!startMadeList(&made, update->lists.directory)) {
        closeTextInput(&listText);
        closeTextInput(&diffText);
        return STEP_FAILED;
    }
    static DiffChanges changes;
    changes.keepLines = updateSettings.json;
    static DiffResult result;
    bool applied = applyNodediff(&listText, &diffText, made.output, &result, &changes);
    // Taken before the inputs are closed and asked about first below: after a read error the diff
    // saw only part of a text, so its own verdict says nothing about the diff.
    bool readFailed = listText.error != 0 || diffText.error != 0;
    closeTextInput(&listText);
    closeTextInput(&diffText);
    int32_t day = 0;
    char name[LIST_NAME_SIZE];
    Step step = STEP_FAILED;
    statusText(applied && !readFailed ? "Done" : "Failed");
    startOwnLine();
    if (readFailed) {
        // reported as it happened
    } else if (result.writeFailed) {
        // The closes above may have changed errno, so the write's own error is put back for the
        // report.
        errno = result.error;
        reportFileError(made.path);
    } else if (!applied) {
        std::fprintf(errorStream(), "%s: %s\n", diffPath, result.failure);
    } else if (!headerDayNumber(result.header, &day)) {
        std::fprintf(errorStream(), "%s makes a list whose first line names no day: %s\n", diffPath,
                     result.header);
    } else {
        madeName(*update, day, name);
        // The CRC must be both stated and equal before placeMadeList is called, so that a list
        // failing it does not get its final name.
        if (!result.crcStated) {
            std::fprintf(errorStream(),
                         "%s made from %s and %s states no CRC; nothing is written\n", name,
                         update->current.name, diff.name);
        } else if (result.statedCrc != result.computedCrc) {
            std::fprintf(errorStream(),
                         "%s made from %s and %s: CRC fails: stated %05u, computed %05u; "
                         "nothing is written\n",
                         name, update->current.name, diff.name, result.statedCrc,
                         result.computedCrc);
        } else {
            step = placeMadeList(update, &made, result, name);
        }
    }
    if (step == STEP_FAILED) {
        dropMadeList(&made);
        freeDiffChanges(&changes);
        return step;
    }
    ChangeCounts counts = countChanges(&changes);
    if (step == STEP_DONE) {
        std::fprintf(errorStream(),
                     "%s %s from %s and %s, CRC %05u holds: %lld entries added, %lld removed, "
                     "%lld changed\n",
                     name, updateSettings.dryRun ? "would be made" : "made", update->current.name,
                     diff.name, result.computedCrc, static_cast<long long>(counts.added),
                     static_cast<long long>(counts.removed),
                     static_cast<long long>(counts.changed));
        if (updateSettings.json)
            writeChanges(*update, name, &changes);
    }
    freeDiffChanges(&changes);
    // The list made is the one the next diff applies to.
    Current &current = update->current;
    // The dry run's earlier list was read to make this one and is closed by now. Its file must go
    // before current.made is overwritten, or nothing would name it any more.
    if (current.madeHere)
        dropMadeList(&current.made);
    // False after STEP_CURRENT even in a dry run: made was dropped, and the file found in the
    // directory is the current list.
    current.madeHere = step == STEP_DONE && updateSettings.dryRun;
    if (current.madeHere)
        current.made = made;
    else
        joinTexts(current.made.path, sizeof current.made.path, update->lists.directory, name);
    current.found = nullptr;
    joinTexts(current.name, sizeof current.name, name, "");
    joinTexts(current.header, sizeof current.header, result.header, "");
    return step;
}

// Says why nothing applies to the current list.
void sayNothingApplies(const Update &update) {
    int32_t date = nodelistHeaderDate(update.current.header);
    bool wanted = false;
    for (std::size_t i = 0; i < update.diffs.count; ++i) {
        const FoundList &diff = update.diffs.lists[i];
        // A diff dated before the current list is of no more use and goes unmentioned; one of the
        // same date or later shows that a list between is missing.
        if (update.applied[i] || diff.cause[0] || diff.date < date)
            continue;
        std::fprintf(errorStream(), "%s%s applies to a list that is not here: %s\n",
                     update.diffs.directory, diff.name, diff.firstLine);
        wanted = true;
    }
    if (!wanted)
        std::fprintf(errorStream(), "%s is current: no nodediff applies to it\n",
                     update.current.name);
}

} // namespace

int runUpdate() {
    static Update update;
    const KelvraPrivate *library = kelvra_private();
    const char *base = updateSettings.nodelistBase;
    if (reportScanFailure(update.lists, library->scanLists(base, &update.lists), base))
        return UPDATE_FAILED;
    const FoundList *newest = library->newestList(&update.lists, nullptr);
    reportPassedOver(update.lists, update.lists.stem);
    if (!update.lists.matched) {
        sayNoMatchingNodelist();
        return UPDATE_NOTHING;
    }
    if (!newest)
        return UPDATE_FAILED; // the lines passed over say why
    if (reportScanFailure(update.diffs, library->scanDiffs(base, &update.diffs), base))
        return UPDATE_FAILED;
    bool unreadableDiff = false;
    for (std::size_t i = 0; i < update.diffs.count; ++i) {
        const FoundList &diff = update.diffs.lists[i];
        if (diff.cause[0]) {
            std::fprintf(errorStream(), "%s%s: %s (passed over)\n", update.diffs.directory,
                         diff.name, diff.cause);
            unreadableDiff = true;
        }
    }
    // One more than the count, because calloc of zero items may return NULL, which would pass for
    // a lack of memory when there are no diffs.
    bool *applied = static_cast<bool *>(std::calloc(update.diffs.count + 1, sizeof(bool)));
    if (!applied) {
        reportFileError("kelvra-update");
        return UPDATE_FAILED;
    }
    update.applied = applied;
    joinTexts(update.stem, sizeof update.stem, newest->stem, "");
    domainOfStem(update.stem, update.domain);
    update.current.found = newest;
    joinTexts(update.current.name, sizeof update.current.name, newest->name, "");
    joinTexts(update.current.header, sizeof update.current.header, newest->firstLine, "");
    startStatusLine();

    int status = UPDATE_DONE;
    // Each round that goes on marks at least one diff as applied, its copies included, so the loop
    // ends after at most as many steps as there are diffs, even if a list made brings back an
    // earlier first line.
    for (;;) {
        std::size_t found[MAX_APPLICABLE];
        std::size_t count = applicableDiffs(update, found);
        if (count == 0)
            break;
        for (std::size_t i = 0; i < count; ++i)
            applied[found[i]] = true; // never applied twice
        if (count > 1 && !sameDiffs(update, found, count)) {
            std::fprintf(errorStream(),
                         "%s: %zu nodediffs apply to it and differ; none is applied\n",
                         update.current.name, count);
            status = UPDATE_FAILED;
            break;
        }
        Step step = applyStep(&update, found[0]);
        if (step == STEP_FAILED) {
            status = UPDATE_FAILED;
            break;
        }
        // STEP_CURRENT counts too, so a run that only finds its lists already there ends with
        // UPDATE_DONE.
        ++update.steps;
    }
    if (update.current.madeHere)
        dropMadeList(&update.current.made);
    // An unreadable diff makes the run fail only when no step was made, as it may be the one that
    // was wanted; after a step the status stays UPDATE_DONE.
    if (status == UPDATE_DONE && update.steps == 0) {
        sayNothingApplies(update);
        status = unreadableDiff ? UPDATE_FAILED : UPDATE_NOTHING;
    }
    std::free(applied);
    library->freeScan(&update.lists);
    library->freeScan(&update.diffs);
    return status;
}
