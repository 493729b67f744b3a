/*
 * Turns the entry changes of a walk into calls of the writer. reportSeen asks the tally for the
 * fate of each change. When the report is of drops, those that stay alone are written at once.
 * When it is of additions, changes that pair go through offerChange again, and the additions pass
 * through a queue, so that they are written in the order they came even if a partner comes later.
 * The first failure sets failed; later changes are then ignored, and finishReport frees what is
 * held and returns false.
 */
#include "change_report.h"

#include <cstdlib>
#include <cstring>

#include "growing_array.h"

namespace {

enum { FIRST_QUEUE_CAPACITY = 64 };

enum ReportState : uint8_t {
    REPORT_WAITING, // its partner has not come yet
    REPORT_ADDED,
    REPORT_CHANGED,
    REPORT_HIDDEN, // it shows as the entry it replaces: no change
};

const char *const kAdded = "added";
const char *const kChanged = "changed";
const char *const kRemoved = "removed";

// A copy of an entry's line, as much of it as an entry is read from; NULL
// when memory ran out.
char *copyLine(const char *line) {
    std::size_t length = strnlen(line, ENTRY_WORK_SIZE - 1);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, line, length);
        copy[length] = '\0';
    }
    return copy;
}

// Writes the changes at the queue's head whose partner is known.
void writeReady(ChangeReport *report) {
    // A waiting change holds back all those behind it, even when their own state is settled, which
    // keeps the order of the additions.
    while (report->head < report->count && report->queue[report->head].state != REPORT_WAITING) {
        ReportedChange &change = report->queue[report->head++];
        bool changed = change.state == REPORT_CHANGED;
        if (change.state != REPORT_HIDDEN)
            report->writer.write(report->writer.context, changed ? kChanged : kAdded, change.zone,
                                 change.net, change.node, change.line,
                                 changed ? change.was : nullptr);
        std::free(change.line);
        std::free(change.was);
    }
    if (report->head == report->count) {
        // A place is base plus the index in the queue, so it stays good when the queue is emptied
        // or moved. After three changes are written from base 0, base is 3 and the next change, at
        // index 0, has place 3.
        report->base += report->count;
        report->head = report->count = 0;
    }
}

// Queues an added change (was, when not NULL, its own from then on);
// returns its place, or SIZE_MAX when memory ran out.
std::size_t queueChange(ChangeReport *report, const EntryChange &change, ReportState state,
                        char *was) {
    // A full queue first reuses the room of the changes already written, whose lines are freed,
    // and base grows by as many as the rest move down.
    if (report->head > 0 && report->count == report->capacity) {
        std::memmove(report->queue, report->queue + report->head,
                     (report->count - report->head) * sizeof *report->queue);
        report->count -= report->head;
        report->base += report->head;
        report->head = 0;
    }
    char *line = copyLine(change.line);
    if (!line ||
        !roomForItem(&report->queue, report->count, &report->capacity, FIRST_QUEUE_CAPACITY)) {
        // was belongs to this function even when it fails, so the caller must not free it.
        std::free(line);
        std::free(was);
        return SIZE_MAX;
    }
    report->queue[report->count] =
        ReportedChange{change.zone, change.net, change.node, state, line, was};
    return report->base + report->count++;
}

// Room beside every place of the pairing.
bool roomForWaiting(ChangeReport *report) {
    // waiting runs beside pairing.changes, index for index, so it has to grow whenever the
    // pairing's array has.
    std::size_t needed = report->pairing.capacity;
    if (needed <= report->waitingCapacity)
        return true;
    void *grown = std::realloc(report->waiting, needed * sizeof *report->waiting);
    if (!grown)
        return false;
    report->waiting = static_cast<WaitingReport *>(grown);
    // finishReport frees the line of every place, so new ones must start as nullptr.
    for (std::size_t i = report->waitingCapacity; i < needed; ++i)
        report->waiting[i] = WaitingReport{0, nullptr};
    report->waitingCapacity = needed;
    return true;
}

void reportAdded(ChangeReport *report, const EntryChange &change, ChangeFate fate, int64_t order) {
    // Needs no partner, but still goes through the queue, as an earlier addition may be waiting.
    if (fate == FATE_ALONE) {
        report->failed = queueChange(report, change, REPORT_ADDED, nullptr) == SIZE_MAX;
        return;
    }
    uint32_t index;
    bool same;
    PairingOutcome outcome = offerChange(&report->pairing, change, order, &index, &same);
    if (outcome == PAIRING_PAIRED) {
        // The line of the entry it replaces is its own from here.
        char *was = report->waiting[index].line;
        // The place may be given to another change, and finishReport would free the line again.
        report->waiting[index].line = nullptr;
        // The two show alike, so there is no change to write and nothing is queued.
        if (same)
            std::free(was);
        else
            report->failed = queueChange(report, change, REPORT_CHANGED, was) == SIZE_MAX;
        return;
    }
    // Stays SIZE_MAX when the pairing or the room beside it fails, so one test below covers these
    // and a failed queueChange.
    std::size_t item = SIZE_MAX;
    if (outcome == PAIRING_WAITS && roomForWaiting(report))
        item = queueChange(report, change, REPORT_WAITING, nullptr);
    report->failed = item == SIZE_MAX;
    if (!report->failed)
        report->waiting[index].item = item;
}

void reportDropped(ChangeReport *report, const EntryChange &change, ChangeFate fate,
                   int64_t order) {
    if (fate == FATE_ALONE)
        return;
    uint32_t index;
    bool same;
    PairingOutcome outcome = offerChange(&report->pairing, change, order, &index, &same);
    if (outcome == PAIRING_PAIRED) {
        // The partner is still in the queue, since writeReady stops at a waiting change. With base
        // 7, place 10 is queue[3].
        ReportedChange &partner = report->queue[report->waiting[index].item - report->base];
        partner.state = same ? REPORT_HIDDEN : REPORT_CHANGED;
        partner.was = same ? nullptr : copyLine(change.line);
        report->failed = !same && !partner.was;
    } else if (outcome == PAIRING_WAITS && roomForWaiting(report)) {
        // Kept for the addition that will pair with this drop: reportAdded takes it as the old
        // line.
        report->waiting[index].line = copyLine(change.line);
        report->failed = !report->waiting[index].line;
    } else {
        report->failed = true;
    }
}

void reportSeen(void *context, const EntryChange &change) {
    ChangeReport *report = static_cast<ChangeReport *>(context);
    if (report->failed)
        return;
    int side = change.added ? 1 : 0;
    // Counted for every change, those that stay alone too, because the fate is looked up by place
    // within the side.
    int64_t order = report->seen[side]++;
    ChangeFate fate = changeFate(*report->tally, side, order);
    if (!report->added) {
        if (side == 0 && fate == FATE_ALONE)
            report->writer.write(report->writer.context, kRemoved, change.zone, change.net,
                                 change.node, change.line, nullptr);
        return;
    }
    // Only the changes that pair are paired again, as the tally paired them.
    if (side == 1)
        reportAdded(report, change, fate, order);
    else
        reportDropped(report, change, fate, order);
    // After a failure the partner may be marked changed without its old line, so nothing more is
    // written.
    if (!report->failed)
        writeReady(report);
}

} // namespace

void startReport(ChangeReport *report, const ChangeTally *tally, bool added,
                 const ChangeWriter &writer) {
    *report = ChangeReport{};
    // Only the pointer is kept, so the tally must outlive the report's use.
    report->tally = tally;
    report->added = added;
    report->writer = writer;
}

ChangeObserver reportObserver(ChangeReport *report) {
    return ChangeObserver{reportSeen, report};
}

bool finishReport(ChangeReport *report) {
    bool written = !report->failed;
    // Changes before head were freed by writeReady. Those left are freed unwritten.
    for (std::size_t i = report->head; i < report->count; ++i) {
        std::free(report->queue[i].line);
        std::free(report->queue[i].was);
    }
    // Lines handed on to the queue are nullptr here, which free accepts.
    for (std::size_t i = 0; i < report->waitingCapacity; ++i)
        std::free(report->waiting[i].line);
    freeChangePairing(&report->pairing);
    std::free(report->waiting);
    std::free(report->queue);
    *report = ChangeReport{};
    return written;
}
