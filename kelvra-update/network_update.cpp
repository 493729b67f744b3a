#include "network_update.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "failure_report.h"
#include "list_crc_check.h"
#include "list_opening.h"
#include "nodelist_crc.h"
#include "nodelist_header.h"
#include "terminal_output.h"
#include "text_hash.h"
#include "text_scan.h"
#include "update_run.h"
#include "update_step.h"
#include "week_intake.h"

namespace {

enum {
    MAX_APPLICABLE = 16,    // copies of one diff that apply to one list
    DIFF_PIECE_SIZE = 4096, // a diff's line is hashed in pieces of this size
};

// The hash of a text line by line: each line's characters without its line
// end, then one mark for the end, so that a copy with CR LF line ends and
// one with LF alone hash alike.
uint64_t linesHash(TextInput *text) {
    uint64_t hash = kTextHashStart;
    bool heldCr = false; // a piece ended in a CR whose LF may begin the next
    TextLine line;
    while (findTextLine(text, DIFF_PIECE_SIZE, &line)) {
        bool ends = endsItsLine(line);
        std::size_t length = ends ? line.length - 1 : line.length;
        if (heldCr && !(ends && length == 0 && !line.foldedLineEnd))
            hash = hashBytes(hash, "\r", 1);
        heldCr = !ends && length > 0 && line.start[length - 1] == '\r';
        hash = hashBytes(hash, line.start, heldCr ? length - 1 : length);
        if (ends)
            hash = hashBytes(hash, "\n", 1);
        passTextLine(text, line);
    }
    return heldCr ? hashBytes(hash, "\r", 1) : hash;
}

// The nodediffs not yet applied whose first line is the current list's.
std::size_t applicableDiffs(const Network &network, std::size_t (&found)[MAX_APPLICABLE]) {
    const char *header = currentListHeader(network);
    std::size_t count = 0;
    for (std::size_t i = 0; i < network.diffs.count && count < MAX_APPLICABLE; ++i) {
        const FoundList &diff = network.diffs.lists[i];
        if (!network.applied[i] && diff.diff && !diff.cause[0] &&
            std::strcmp(diff.firstLine, header) == 0)
            found[count++] = i;
    }
    return count;
}

// Several diffs for one list must be one diff (a plain and a packed copy,
// with CR LF line ends or LF alone).
bool sameDiffs(UpdateRun *run, const Network &network, const std::size_t *found,
               std::size_t count) {
    uint64_t first = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char path[KELVRA_PATH_MAX];
        TextInput &text = run->diffText;
        if (!openListText(&text, &run->diffMember, network.diffs, network.diffs.lists[found[i]],
                          path))
            return false;
        uint64_t hash = linesHash(&text);
        bool failed = text.error != 0;
        closeTextInput(&text);
        if (failed)
            return false;
        if (i == 0)
            first = hash;
        else if (hash != first)
            return false;
    }
    return true;
}

void reportPassedOverDiffs(const Network &network) {
    for (std::size_t i = 0; i < network.diffs.count; ++i) {
        const FoundList &diff = network.diffs.lists[i];
        if (diff.cause[0] && !diff.damaged) {
            char path[KELVRA_PATH_MAX];
            diffPath(network, i, path);
            reportLine("%s: %s (passed over)\n", path, diff.cause);
        }
    }
}

// Says what became of each nodediff not applied; true when one was said.
bool reportNotApplied(Network *network) {
    int32_t current = nodelistHeaderDate(currentListHeader(*network));
    bool said = false;
    for (std::size_t i = 0; i < network->diffs.count; ++i) {
        const FoundList &diff = network->diffs.lists[i];
        char wanted[LIST_NAME_SIZE];
        // A nodediff superseded (its list older than the newest here) goes
        // unsaid, as one applied.
        if (network->applied[i] || (!diff.damaged && !diff.cause[0] && diff.date < current))
            continue;
        char path[KELVRA_PATH_MAX];
        diffPath(*network, i, path);
        if (diff.damaged) {
            reportLine("%s: %s\n", path, diff.cause);
        } else if (diff.cause[0]) {
            reportLine("%s: not applied (it cannot be read)\n", path);
        } else if (listNameOfDay(*network, diff.firstLine, wanted)) {
            reportLine("%s: applies to a list that is not here (%s%s)\n", path, network->home,
                       wanted);
        } else {
            reportLine("%s: applies to a list that is not here: %s\n", path, diff.firstLine);
        }
        said = true;
        network->failed = true;
    }
    return said;
}

bool scanNetworkDiffs(const UpdateRun &run, Network *network) {
    const KelvraPrivate *library = kelvra_private();
    int error = network->other ? library->scanStemDiffs(network->lists->directory, network->stem,
                                                        &network->diffs)
                               : library->scanDiffs(network->base, &network->diffs);
    if (reportScanFailure(network->diffs, error, network->base) || !addIntakeDiffs(run, network))
        return false;
    network->applied = static_cast<bool *>(std::calloc(network->diffs.count + 1, sizeof(bool)));
    if (!network->applied) {
        reportFileError("kelvra-update");
        return false;
    }
    return true;
}

// Applies every nodediff that applies, in turn. False when a step failed.
bool applySteps(UpdateRun *run, Network *network, int *steps) {
    for (;;) {
        std::size_t found[MAX_APPLICABLE];
        std::size_t count = applicableDiffs(*network, found);
        if (count == 0)
            return true;
        for (std::size_t i = 0; i < count; ++i)
            network->applied[found[i]] = true; // never applied twice
        if (count > 1 && !sameDiffs(run, *network, found, count)) {
            char current[KELVRA_PATH_MAX];
            currentListPath(*network, current);
            reportLine("%s: %zu nodediffs apply to it and differ; none is applied\n", current,
                       count);
            return false;
        }
        if (applyStep(run, network, found[0]) == STEP_FAILED)
            return false;
        ++*steps;
    }
}

// The newest list, which no step read, read for its CRC: false, after a
// line, when it cannot be read or its CRC fails.
bool newestHoldsItsCrc(const Network &network) {
    ListCrcResult crc;
    if (!checkListCrc(*network.lists, *network.newest, &crc))
        return false;
    if (!crcFails(crc))
        return true;
    char path[KELVRA_PATH_MAX];
    listPath(*network.lists, *network.newest, path);
    reportCrcFails(path, crc, "");
    return false;
}

} // namespace

bool listNameOfDay(const Network &network, const char *header, char (&name)[LIST_NAME_SIZE]) {
    int32_t day;
    if (!headerDayNumber(header, &day))
        return false;
    char extension[] = {'.', static_cast<char>('0' + day / 100),
                        static_cast<char>('0' + day / 10 % 10), static_cast<char>('0' + day % 10),
                        '\0'};
    return joinTexts(name, sizeof name, network.stem, extension);
}

void currentListPath(const Network &network, char (&path)[KELVRA_PATH_MAX]) {
    if (network.madeCount)
        madeListPath(network, network.made[network.madeCount - 1].name, path);
    else
        listPath(*network.lists, *network.newest, path);
}

void madeListPath(const Network &network, const char *name, char (&path)[KELVRA_PATH_MAX]) {
    joinTexts(path, sizeof path, network.home, name);
}

void diffPath(const Network &network, std::size_t diff, char (&path)[KELVRA_PATH_MAX]) {
    listPath(network.diffs, network.diffs.lists[diff], path);
}

const char *currentListName(const Network &network) {
    return network.madeCount ? network.made[network.madeCount - 1].name : network.newest->name;
}

const char *currentListHeader(const Network &network) {
    return network.madeCount ? network.made[network.madeCount - 1].header
                             : network.newest->firstLine;
}

void runNetwork(UpdateRun *run, Network *network) {
    if (!network->newest || !scanNetworkDiffs(*run, network)) {
        network->failed = true; // the lines passed over, or the scan's failure, say why
        return;
    }
    reportPassedOverDiffs(*network);
    int steps = 0;
    if (!applySteps(run, network, &steps))
        network->failed = true;
    bool said = reportNotApplied(network);
    if (steps == 0 && !network->newestChecked && !newestHoldsItsCrc(*network))
        network->failed = true;
    // Quiet, as under cron, a run says nothing of what it left as it was.
    if (!said && steps == 0 && !network->failed && NOISYMODE) {
        char current[KELVRA_PATH_MAX];
        currentListPath(*network, current);
        reportLine("%s is current: no nodediff applies to it\n", current);
    }
}

void freeNetwork(Network *network) {
    kelvra_private()->freeScan(&network->diffs);
    std::free(network->applied);
    std::free(network->made);
    network->applied = nullptr;
    network->made = nullptr;
    network->madeCount = network->madeCapacity = 0;
}
