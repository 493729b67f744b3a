/*
 * Applies one nodediff and decides whether its list is kept. applyStep opens the inputs and
 * makeList walks them once, while writeStep stores the made bytes, a follower sums the CRC of the
 * list read and a tally counts the changes; madeWell then judges the result and placeMadeList
 * gives the file its name. Changes are written by walking the same inputs again, so that comes
 * before recordStep, after which the made list is the current one. The work record in the run is
 * reused from step to step, and each walk closes what it opened.
 */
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
#include "update_run.h"

namespace {

enum {
    FIRST_MADE_CAPACITY = 8,
    PERCENT_TEXT_SIZE = 8, // "100%"
};

// Runs for each piece of the made list, so the text is drawn only when the percent has moved. The
// percent shown begins at -1, which lets even 0 be drawn.
void showProgress(StepWork *step) {
    if (!displayShown())
        return;
    StepSink &sink = step->sink;
    int percent = listReadPercent(&step->inputs);
    if (percent == sink.shown)
        return;
    sink.shown = percent;
    char text[PERCENT_TEXT_SIZE];
    int length = std::snprintf(text, sizeof text, "%d%%", percent);
    showInPlace(text, static_cast<std::size_t>(length), sink.position);
}

// Takes the made list from applyNodediff piece by piece. Returning true without storing lets the
// walk go on, so a dry run and a list without a name are still read to the end for their CRC and
// counts; false is kept for a file that cannot be started or written.
bool writeStep(void *context, const char *bytes, std::size_t length) {
    UpdateRun *run = static_cast<UpdateRun *>(context);
    StepWork &step = run->step;
    StepSink &sink = step.sink;
    showProgress(&step);
    if (run->settings.dryRun || sink.unnamed)
        return true;
    if (!sink.started) {
        // Set before the name is looked for, so the header is examined once, at the first bytes,
        // and later pieces go straight to the file.
        sink.started = true;
        char name[LIST_NAME_SIZE];
        sink.unnamed = !listNameOfDay(*sink.network, step.result.header, name);
        if (sink.unnamed)
            return true; // refused when the diff is done
        if (!startPlacedFile(&sink.made, sink.network->home))
            return false;
    }
    return writePlacedFile(&sink.made, bytes, length);
}

bool writeNothing(void *, const char *, std::size_t) {
    return true;
}

// Walks the step's inputs again for observer, writing nothing.
bool walkAgain(StepWork *step, const Network &network, std::size_t diff,
               const ChangeObserver &observer) {
    // Both inputs must be closed on entry, as they are opened into the same record. The result
    // goes to step->again, which leaves the header, CRCs and failure text of the first walk
    // untouched in step->result.
    StepInputs &inputs = step->inputs;
    if (!openStepInputs(network, diff, &inputs))
        return false;
    const DiffOutput nothing = {writeNothing, nullptr};
    bool walked = applyNodediff(&inputs.list, &inputs.diff, nothing, &step->again, &observer);
    // The read errors are taken while the inputs are open. The close in the next line stands
    // before walked so that it happens after a failed walk too.
    bool readFailed = inputs.list.error != 0 || inputs.diff.error != 0;
    walked = closeStepInputs(&inputs) && walked;
    // The same inputs already went through a first walk, so a failure without a read error is put
    // down to files that changed in between.
    if (!walked && !readFailed)
        reportLine("%s: changed while it was read\n", inputs.diffPath);
    return walked && !readFailed;
}

// The first line of a file already of the made list's name, or false.
bool firstLineOf(TextInput *input, const char *path, char (&line)[LIST_LINE_SIZE]) {
    if (openTextInput(input, path) != TEXT_OPENED)
        return false;
    std::size_t length = readTextLine(input, line, sizeof line);
    closeTextInput(input);
    // The line break goes because placeMadeList compares the line with the made list's header by
    // strcmp.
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
bool baseFails(const StepWork &step, const char *current) {
    // The CRC covers the whole list, so a list not read to its end cannot be judged. After a diff
    // that does not fit, makeList reads the rest for this reason.
    if (!textInputAtEnd(&step.inputs.list))
        return false;
    ListCrcResult crc = finishListCrc(step.baseCrc);
    if (!crcFails(crc))
        return false;
    reportCrcFails(current, crc, "");
    return true;
}

// Checks what the walk made: the failures, the name, the CRC, the counts.
bool madeWell(StepWork *step, const Network &network, std::size_t diff, bool applied,
              bool readFailed, const char (&name)[LIST_NAME_SIZE], bool named, bool dryRun) {
    // The order of the tests decides what is blamed. A failed read or a damaged base list would
    // explain any later trouble, so those come before the diff; the made list's CRCs are compared
    // only once it is complete, has a name and states a CRC.
    const DiffResult &result = step->result;
    ChangeTally &tally = step->tally;
    char current[KELVRA_PATH_MAX], diffName[KELVRA_PATH_MAX], path[KELVRA_PATH_MAX];
    currentListPath(network, current);
    diffPath(network, diff, diffName);
    madeListPath(network, name, path);
    if (readFailed || baseFails(*step, current))
        return false; // reported as it happened
    if (result.writeFailed) {
        // The walk kept the error number in its result; it is put back because other calls since
        // then may have changed errno.
        errno = result.error;
        reportFileError(path);
    } else if (!applied) {
        reportLine("%s: %s\n", step->inputs.diffPath, result.failure);
    } else if (!named) {
        reportLine("%s makes a list whose first line names no day: %s\n", step->inputs.diffPath,
                   result.header);
    } else if (!result.crcStated) {
        if (dryRun)
            reportLine("%s would not be made from %s and %s: it states no CRC\n", path, current,
                       diffName);
        else
            reportLine("%s made from %s and %s states no CRC; nothing is written\n", path, current,
                       diffName);
    } else if (result.statedCrc != result.computedCrc) {
        // A dry run makes nothing: it says what it would not make.
        if (dryRun)
            reportLine("%s would not be made from %s and %s: CRC fails: stated %05u, computed "
                       "%05u\n",
                       path, current, diffName, result.statedCrc, result.computedCrc);
        else
            reportLine("%s made from %s and %s: CRC fails: stated %05u, computed %05u; nothing is "
                       "written\n",
                       path, current, diffName, result.statedCrc, result.computedCrc);
    } else if (tally.failed ||
               (tallyNeedsSecondWalk(&tally) &&
                (!walkAgain(step, network, diff, tallyObserver(&tally)) || tally.failed))) {
        // The second walk, made only when the counts need it, comes before the list is placed, so
        // its failure still leaves nothing written. walkAgain says its own failures, which leaves
        // only the tally's lack of memory to say here.
        if (tally.failed)
            reportOutOfMemory(path, "its changes cannot be counted; nothing is written");
    } else {
        return true;
    }
    return false;
}

// Puts the made list in its place, or finds it there already.
StepEnd placeMadeList(UpdateRun *run, const Network &network, const char (&name)[LIST_NAME_SIZE]) {
    // The look for a file of that name is made in a dry run as well, so it finds the same conflict
    // or finished list that a real run would.
    StepWork &step = run->step;
    char path[KELVRA_PATH_MAX];
    madeListPath(network, name, path);
    char existing[LIST_LINE_SIZE];
    if (firstLineOf(&step.existing, path, existing)) {
        dropPlacedFile(&step.sink.made);
        // Equal first lines make the file count as the list just made; the rest of it is not
        // compared. A different first line is a conflict and fails the step.
        if (std::strcmp(existing, step.result.header) == 0) {
            if (NOISYMODE)
                reportLine("%s is current already\n", path);
            return STEP_CURRENT;
        }
        reportLine("%s: another list of that name is here; nothing is written\n", path);
        return STEP_FAILED;
    }
    if (run->settings.dryRun)
        return STEP_MADE;
    // The mode is that of the list the diff was applied to, still the current one here.
    // PLACE_NEVER_REPLACE covers a file that appears after the check above: it is not overwritten,
    // and the step fails.
    if (placeFile(&step.sink.made, path, currentListMode(network), PLACE_NEVER_REPLACE) !=
        PLACE_DONE) {
        reportFileError(path);
        return STEP_FAILED;
    }
    return STEP_MADE;
}

void writeStepLine(const UpdateRun &run, const Network &network, std::size_t diff,
                   const char *name) {
    ChangeCounts counts = tallyCounts(run.step.tally);
    char made[KELVRA_PATH_MAX], current[KELVRA_PATH_MAX], diffName[KELVRA_PATH_MAX];
    madeListPath(network, name, made);
    currentListPath(network, current);
    diffPath(network, diff, diffName);
    // One CRC is enough in this line, since madeWell lets a list through only when the stated and
    // computed values are equal. It is padded to five digits, so 123 is written as 00123.
    reportLine("%s %s from %s and %s, CRC %05u holds: %lld %s added, %lld %s removed, %lld %s "
               "changed\n",
               made, run.settings.dryRun ? "would be made" : "made", current, diffName,
               run.step.result.computedCrc, static_cast<long long>(counts.added),
               entryNoun(counts.added), static_cast<long long>(counts.removed),
               entryNoun(counts.removed), static_cast<long long>(counts.changed),
               entryNoun(counts.changed));
}

// What the lines of a step's changes name.
struct ChangeContext {
    // Handed through ChangeWriter as a void pointer. It lives on the stack of writeChanges, so it
    // is good only until that returns.
    UpdateRun *run;
    const Network *network;
    const char *list; // the made list
};

void writeChangeJson(void *context, const char *kind, int32_t zone, int32_t net, int32_t node,
                     const char *line, const char *was) {
    const ChangeContext &change = *static_cast<const ChangeContext *>(context);
    StepWork &step = change.run->step;
    // step.now and step.then are shared by all changes and overwritten by the next one, so nothing
    // may hold on to them after the call.
    splitEntry(line, &step.now);
    JsonEntry entry = {zone, net, node, change.network->domain, &step.now, false, nullptr};
    // Points at step.then, which is filled only when there is an earlier line. Without one, null
    // is passed below, so that an entry left from a former change is not written.
    JsonEntry old = {zone, net, node, change.network->domain, &step.then, false, nullptr};
    if (was)
        splitEntry(was, &step.then);
    writeJsonChange(resultStream(), change.list, kind, entry, was ? &old : nullptr);
}

void writeChangeLine(void *context, const char *kind, int32_t zone, int32_t net, int32_t node,
                     const char *line, const char *was) {
    const ChangeContext &change = *static_cast<const ChangeContext *>(context);
    StepWork &step = change.run->step;
    splitEntry(line, &step.now);
    if (was)
        splitEntry(was, &step.then);
    writeChangeWords(resultStream(), kind, zone, net, node,
                     change.run->withDomains ? change.network->domain : nullptr, step.now,
                     was ? &step.then : nullptr);
}

// Writes the changes: the added and changed entries, then the removed ones.
bool writeChanges(UpdateRun *run, const Network &network, std::size_t diff, const char *name) {
    // Each pass walks the inputs from the start, and both use the tally of the first walk, so it
    // must not be freed yet. A failed first pass does not skip the second, but the result is true
    // only when both went well.
    StepWork &step = run->step;
    ChangeContext context = {run, &network, name};
    ChangeWriter writer = {run->settings.json ? writeChangeJson : writeChangeLine, &context};
    bool written = true;
    for (bool added : {true, false}) {
        startReport(&step.report, &step.tally, added, writer);
        bool walked = walkAgain(&step, network, diff, reportObserver(&step.report));
        // Called after a failed walk too, so each report that was started is also finished.
        if (!finishReport(&step.report)) {
            reportOutOfMemory(name, "its changes cannot be written");
            walked = false;
        }
        written = written && walked;
    }
    return written;
}

bool recordStep(const UpdateRun &run, Network *network, std::size_t diff,
                const char (&name)[LIST_NAME_SIZE], StepEnd end) {
    // Making room may move the array, so no reference to an earlier step may be held across this
    // call. When it fails, madeCount stays as it was and the current list does not change.
    if (!roomForItem(&network->made, network->madeCount, &network->madeCapacity,
                     FIRST_MADE_CAPACITY)) {
        reportOutOfMemory(name, "the steps cannot be followed");
        return false;
    }
    MadeStep &made = network->made[network->madeCount++];
    made = MadeStep{};
    joinTexts(made.name, sizeof made.name, name, "");
    joinTexts(made.header, sizeof made.header, run.step.result.header, "");
    made.date = nodelistHeaderDate(made.header);
    made.bytes = run.step.result.bytes;
    made.diff = diff;
    // Decides how the next step reads this list. A list that a dry run would make is not on disk
    // and has to be made again, while one found as STEP_CURRENT is a real file even in a dry run.
    // madeHere holds only for a file that this run itself placed.
    made.onDisk = !run.settings.dryRun || end == STEP_CURRENT;
    made.madeHere = !run.settings.dryRun && end == STEP_MADE;
    return true;
}

// Applies the nodediff to the step's inputs, its list's CRC followed, and
// closes them. Returns whether it applied; *readFailed says whether a read
// failed (it was reported).
bool makeList(UpdateRun *run, bool *readFailed) {
    StepWork &step = run->step;
    StepInputs &inputs = step.inputs;
    step.baseCrc = ListCrc{};
    // Attached before the first read, or the CRC would lack the bytes already passed.
    followTextInput(&inputs.list, listCrcFollower(&step.baseCrc));
    startTally(&step.tally, run->settings.json || run->settings.words);
    const ChangeObserver observer = tallyObserver(&step.tally);
    const DiffOutput output = {writeStep, run};
    // One walk does three things: it sums the list as it is read, hands the made bytes to
    // writeStep and shows each change to the tally. The inputs are closed below whether or not it
    // succeeds.
    bool applied = applyNodediff(&inputs.list, &inputs.diff, output, &step.result, &observer);
    // A list the diff does not fit may be the one at fault: its CRC says.
    if (!applied && !step.result.writeFailed && inputs.list.error == 0)
        passRestOfText(&inputs.list);
    *readFailed = inputs.list.error != 0 || inputs.diff.error != 0;
    *readFailed = !closeStepInputs(&inputs) || *readFailed;
    return applied;
}

} // namespace

StepEnd applyStep(UpdateRun *run, Network *network, std::size_t diff) {
    StepWork &step = run->step;
    statusNodelistName(currentListName(*network));
    statusText("  Applying ");
    statusText(network->diffs.lists[diff].name);
    statusText(": ");
    // Marks the place after the colon, where the percent and then Done or Failed are shown. The
    // sink keeps a pointer to this local, so it is not to be used after applyStep returns.
    ConsolePosition position;
    rememberStatusPosition(&position);
    if (!openStepInputs(*network, diff, &step.inputs))
        return STEP_FAILED;
    network->newestChecked = true;
    // A fresh sink for each step: with started still true from the step before, writeStep would
    // start no file for this one.
    step.sink = StepSink{network, PlacedFile{}, false, false, &position, -1};
    bool readFailed;
    bool applied = makeList(run, &readFailed);
    statusMark(applied && !readFailed ? "Done" : "Failed", &position);
    startOwnLine();
    char name[LIST_NAME_SIZE] = "";
    bool named = listNameOfDay(*network, step.result.header, name);
    StepEnd end =
        madeWell(&step, *network, diff, applied, readFailed, name, named, run->settings.dryRun)
            ? placeMadeList(run, *network, name)
            : STEP_FAILED;
    // A list found here already gets neither this line nor its changes, while a dry run gets both.
    // When the changes cannot be written the network is marked failed, but the step still counts
    // and the list stays.
    if (end == STEP_MADE) {
        writeStepLine(*run, *network, diff, name);
        if ((run->settings.json || run->settings.words) && !writeChanges(run, *network, diff, name))
            network->failed = true;
    }
    // Each outcome after the inputs were opened passes here, so a refused list's file does not
    // stay behind. The tally can go now that writeChanges, its last reader, is done.
    dropPlacedFile(&step.sink.made);
    freeTally(&step.tally);
    // Comes last because adding the step makes its list the current one, and the step line and the
    // walks above still need the list before it. STEP_CURRENT is recorded too, so the next
    // nodediff applies to the list already here.
    if (end != STEP_FAILED && !recordStep(*run, network, diff, name, end))
        return STEP_FAILED;
    return end;
}
