#include "update_step.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "change_report.h"
#include "change_tally.h"
#include "change_words.h"
#include "entry_json.h"
#include "failure_report.h"
#include "growing_array.h"
#include "list_crc_check.h"
#include "nodelist_header.h"
#include "placed_file.h"
#include "status_line.h"
#include "step_inputs.h"
#include "terminal_output.h"
#include "text_scan.h"
#include "update_settings.h"

namespace {

enum {
    FIRST_MADE_CAPACITY = 8,
    PERCENT_TEXT_SIZE = 8, // "100%"
};

StepInputs inputs;
DiffResult result;
ChangeTally tally;
ListCrc baseCrc; // of the list the step applies to, as the step reads it

// Where the made list's bytes go: its file, made when its first bytes
// come and its name is known from its first line; in a dry run nowhere.
struct StepSink {
    const Network *network;
    PlacedFile made;
    bool started;
    bool unnamed; // its first line names no day: it gets no file
    ConsolePosition *position;
    int shown; // the percent shown, or -1
};

StepSink sink;

void showProgress(StepSink *step) {
    if (!displayShown())
        return;
    int percent = listReadPercent(&inputs);
    if (percent == step->shown)
        return;
    step->shown = percent;
    char text[PERCENT_TEXT_SIZE];
    int length = std::snprintf(text, sizeof text, "%d%%", percent);
    showInPlace(text, static_cast<std::size_t>(length), step->position);
}

bool writeStep(void *context, const char *bytes, std::size_t length) {
    StepSink *step = static_cast<StepSink *>(context);
    showProgress(step);
    if (updateSettings.dryRun || step->unnamed)
        return true;
    if (!step->started) {
        step->started = true;
        char name[LIST_NAME_SIZE];
        step->unnamed = !listNameOfDay(*step->network, result.header, name);
        if (step->unnamed)
            return true; // refused when the diff is done
        if (!startPlacedFile(&step->made, step->network->lists->directory))
            return false;
    }
    return writePlacedFile(&step->made, bytes, length);
}

bool writeNothing(void *, const char *, std::size_t) {
    return true;
}

// Walks the step's inputs again for observer, writing nothing.
bool walkAgain(const Network &network, std::size_t diff, const ChangeObserver &observer) {
    if (!openStepInputs(network, diff, &inputs))
        return false;
    static DiffResult again;
    const DiffOutput nothing = {writeNothing, nullptr};
    bool walked = applyNodediff(&inputs.list, &inputs.diff, nothing, &again, &observer);
    bool readFailed = inputs.list.error != 0 || inputs.diff.error != 0;
    walked = closeStepInputs(&inputs) && walked;
    if (!walked && !readFailed)
        reportLine("%s: changed while it was read\n", inputs.diffPath);
    return walked && !readFailed;
}

// The first line of a file already of the made list's name, or false.
bool firstLineOf(const char *path, char (&line)[LIST_LINE_SIZE]) {
    static TextInput input;
    if (openTextInput(&input, path) != TEXT_OPENED)
        return false;
    std::size_t length = readTextLine(&input, line, sizeof line);
    closeTextInput(&input);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    return true;
}

// "NAME: Cannot allocate memory (what could not be done)".
void reportOutOfMemory(const char *name, const char *what) {
    reportLine("%s: %s (%s)\n", name, std::strerror(ENOMEM), what);
}

// True, after its line, when the step read the whole of its list and that
// list fails its own CRC: nothing made from it is kept.
bool baseFails(const char *current, bool readFailed) {
    if (readFailed || !textInputAtEnd(&inputs.list))
        return false;
    ListCrcResult crc = finishListCrc(baseCrc);
    if (!crcFails(crc))
        return false;
    reportCrcFails(current, crc, "");
    return true;
}

// Checks what the walk made: the failures, the name, the CRC, the counts.
bool madeWell(const Network &network, std::size_t diff, bool applied, bool readFailed,
              const char (&name)[LIST_NAME_SIZE], bool named) {
    const char *current = currentListName(network);
    const char *diffName = network.diffs.lists[diff].name;
    char path[KELVRA_PATH_MAX];
    joinTexts(path, sizeof path, network.lists->directory, name);
    if (readFailed || baseFails(current, readFailed))
        return false; // reported as it happened
    if (result.writeFailed) {
        errno = result.error;
        reportFileError(path);
    } else if (!applied) {
        reportLine("%s: %s\n", inputs.diffPath, result.failure);
    } else if (!named) {
        reportLine("%s makes a list whose first line names no day: %s\n", inputs.diffPath,
                   result.header);
    } else if (!result.crcStated) {
        reportLine("%s made from %s and %s states no CRC; nothing is written\n", name, current,
                   diffName);
    } else if (result.statedCrc != result.computedCrc) {
        reportLine("%s made from %s and %s: CRC fails: stated %05u, computed %05u; "
                   "nothing is written\n",
                   name, current, diffName, result.statedCrc, result.computedCrc);
    } else if (tally.failed ||
               (tallyNeedsSecondWalk(&tally) &&
                (!walkAgain(network, diff, tallyObserver(&tally)) || tally.failed))) {
        if (tally.failed)
            reportOutOfMemory(name, "its changes cannot be counted; nothing is written");
    } else {
        return true;
    }
    return false;
}

// Puts the made list in its place, or finds it there already.
StepEnd placeMadeList(const Network &network, const char (&name)[LIST_NAME_SIZE]) {
    char path[KELVRA_PATH_MAX];
    joinTexts(path, sizeof path, network.lists->directory, name);
    char existing[LIST_LINE_SIZE];
    if (firstLineOf(path, existing)) {
        dropPlacedFile(&sink.made);
        if (std::strcmp(existing, result.header) == 0) {
            reportLine("%s is current already\n", path);
            return STEP_CURRENT;
        }
        reportLine("%s: another list of that name is here; nothing is written\n", path);
        return STEP_FAILED;
    }
    if (updateSettings.dryRun)
        return STEP_MADE;
    if (placeFile(&sink.made, path, currentListMode(network), PLACE_NEVER_REPLACE) != PLACE_DONE) {
        reportFileError(path);
        return STEP_FAILED;
    }
    return STEP_MADE;
}

const char *entries(int64_t count) {
    return count == 1 ? "entry" : "entries";
}

void writeStepLine(const Network &network, std::size_t diff, const char *name) {
    ChangeCounts counts = tallyCounts(tally);
    reportLine("%s %s from %s and %s, CRC %05u holds: %lld %s added, %lld %s removed, %lld %s "
               "changed\n",
               name, updateSettings.dryRun ? "would be made" : "made", currentListName(network),
               network.diffs.lists[diff].name, result.computedCrc,
               static_cast<long long>(counts.added), entries(counts.added),
               static_cast<long long>(counts.removed), entries(counts.removed),
               static_cast<long long>(counts.changed), entries(counts.changed));
}

// What the lines of a step's changes name.
struct ChangeContext {
    const Network *network;
    const char *list; // the made list
};

void writeChangeJson(void *context, const char *kind, int32_t zone, int32_t net, int32_t node,
                     const char *line, const char *was) {
    const ChangeContext &change = *static_cast<const ChangeContext *>(context);
    static NodelistEntry now, then;
    splitEntry(line, &now);
    JsonEntry entry = {zone, net, node, change.network->domain, &now, false, nullptr};
    JsonEntry old = {zone, net, node, change.network->domain, &then, false, nullptr};
    if (was)
        splitEntry(was, &then);
    writeJsonChange(resultStream(), change.list, kind, entry, was ? &old : nullptr);
}

void writeChangeLine(void *context, const char *kind, int32_t zone, int32_t net, int32_t node,
                     const char *line, const char *was) {
    const ChangeContext &change = *static_cast<const ChangeContext *>(context);
    static NodelistEntry now, then;
    splitEntry(line, &now);
    if (was)
        splitEntry(was, &then);
    writeChangeWords(resultStream(), kind, zone, net, node,
                     updateRun.withDomains ? change.network->domain : nullptr, now,
                     was ? &then : nullptr);
}

// Writes the changes: the added and changed entries, then the removed ones.
bool writeChanges(const Network &network, std::size_t diff, const char *name) {
    ChangeContext context = {&network, name};
    ChangeWriter writer = {updateSettings.json ? writeChangeJson : writeChangeLine, &context};
    bool written = true;
    for (bool added : {true, false}) {
        static ChangeReport report;
        startReport(&report, &tally, added, writer);
        bool walked = walkAgain(network, diff, reportObserver(&report));
        if (!finishReport(&report)) {
            reportOutOfMemory(name, "its changes cannot be written");
            walked = false;
        }
        written = written && walked;
    }
    return written;
}

bool recordStep(Network *network, std::size_t diff, const char (&name)[LIST_NAME_SIZE],
                StepEnd end) {
    if (!roomForItem(&network->made, network->madeCount, &network->madeCapacity,
                     FIRST_MADE_CAPACITY)) {
        reportOutOfMemory(name, "the steps cannot be followed");
        return false;
    }
    MadeStep &made = network->made[network->madeCount++];
    made = MadeStep{};
    joinTexts(made.name, sizeof made.name, name, "");
    joinTexts(made.header, sizeof made.header, result.header, "");
    made.date = nodelistHeaderDate(made.header);
    made.bytes = result.bytes;
    made.diff = diff;
    made.onDisk = !updateSettings.dryRun || end == STEP_CURRENT;
    made.madeHere = !updateSettings.dryRun && end == STEP_MADE;
    return true;
}

} // namespace

StepEnd applyStep(Network *network, std::size_t diff) {
    statusNodelistName(currentListName(*network));
    statusText("  Applying ");
    statusText(network->diffs.lists[diff].name);
    statusText(": ");
    ConsolePosition position;
    rememberStatusPosition(&position);
    if (!openStepInputs(*network, diff, &inputs))
        return STEP_FAILED;
    baseCrc = ListCrc{};
    followTextInput(&inputs.list, listCrcFollower(&baseCrc));
    network->newestChecked = true;
    sink = StepSink{network, PlacedFile{}, false, false, &position, -1};
    startTally(&tally, updateSettings.json || updateSettings.words);
    const ChangeObserver observer = tallyObserver(&tally);
    const DiffOutput output = {writeStep, &sink};
    bool applied = applyNodediff(&inputs.list, &inputs.diff, output, &result, &observer);
    // A list the diff does not fit may be the one at fault: its CRC says.
    if (!applied && !result.writeFailed && inputs.list.error == 0)
        passRestOfText(&inputs.list);
    bool readFailed = inputs.list.error != 0 || inputs.diff.error != 0;
    readFailed = !closeStepInputs(&inputs) || readFailed;
    statusMark(applied && !readFailed ? "Done" : "Failed", &position);
    startOwnLine();
    char name[LIST_NAME_SIZE] = "";
    bool named = listNameOfDay(*network, result.header, name);
    StepEnd end = madeWell(*network, diff, applied, readFailed, name, named)
                      ? placeMadeList(*network, name)
                      : STEP_FAILED;
    if (end == STEP_MADE) {
        writeStepLine(*network, diff, name);
        if ((updateSettings.json || updateSettings.words) && !writeChanges(*network, diff, name))
            network->failed = true;
    }
    dropPlacedFile(&sink.made);
    freeTally(&tally);
    if (end != STEP_FAILED && !recordStep(network, diff, name, end))
        return STEP_FAILED;
    return end;
}
