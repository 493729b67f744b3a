#include "week_intake.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure_report.h"
#include "growing_array.h"
#include "kelvra_private.h"
#include "list_crc_check.h"
#include "list_opening.h"
#include "network_update.h"
#include "networks.h"
#include "placed_file.h"
#include "text_scan.h"
#include "update_run.h"

namespace {

enum {
    COPY_PIECE = 64 * 1024,
    FIRST_DIFFS_CAPACITY = 16,
};

// Copies the file at from, byte for byte, to path (a name in the nodelist
// directory home), put in place as a made list is: never over a file there.
// False, errno set, when it cannot be.
bool copyInto(const char *from, const char *home, const char *path, const PlacedMode &mode) {
    int source = open(from, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    PlacedFile file;
    bool copied = startPlacedFile(&file, home);
    static char piece[COPY_PIECE];
    while (copied) {
        ssize_t count = read(source, piece, sizeof piece);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            copied = count == 0;
            break;
        }
        copied = writePlacedFile(&file, piece, static_cast<std::size_t>(count));
    }
    int error = errno;
    close(source);
    if (!copied) {
        dropPlacedFile(&file);
        errno = error;
        return false;
    }
    return placeFile(&file, path, mode, PLACE_NEVER_REPLACE) == PLACE_DONE;
}

// A network of the nodelist directory, as the intake sees it: the scan
// that holds its lists, its stem, and the date of its newest before the
// intake.
struct Receiver {
    ListScan *into;
    const char *stem;
    int32_t newest;  // -1: none dated
    PlacedMode mode; // its newest list's, for a list taken in
};

Receiver receiverOf(ListScan *into, const FoundList *newest) {
    char path[KELVRA_PATH_MAX] = "";
    if (newest)
        listPath(*into, *newest, path);
    return Receiver{into, newest ? newest->stem : into->stem, newest ? newest->date : -1,
                    modeOfFile(path)};
}

// Takes list (of the intake directory's scan from) into receiver when it is
// newer than the network's newest and holds its CRC. False when it was to
// be taken and could not be (said).
bool takeIn(const UpdateRun &run, const IntakeDirectory &directory, const ListScan &from,
            const FoundList &list, const Receiver &receiver) {
    if (list.cause[0] || list.diff || list.date < 0 || list.date <= receiver.newest ||
        !equalsIgnoringCase(list.stem, receiver.stem))
        return true;
    char source[KELVRA_PATH_MAX], target[KELVRA_PATH_MAX];
    listPath(from, list, source);
    joinTexts(target, sizeof target, receiver.into->directory, list.name);
    ListCrcResult crc;
    if (!checkListCrc(from, list, &crc))
        return false; // said as it failed
    if (crcFails(crc)) {
        reportCrcFails(source, crc, " (not taken)");
        return false;
    }
    bool dryRun = run.settings.dryRun;
    if (!dryRun && !copyInto(source, receiver.into->directory, target, receiver.mode)) {
        reportFileError(target);
        return false;
    }
    if (crc.stated)
        reportLine("%s %s from %s, CRC %05u holds\n", target, dryRun ? "would be taken" : "taken",
                   directory.given, crc.computedCrc);
    else
        reportLine("%s %s from %s; it states no CRC\n", target, dryRun ? "would be taken" : "taken",
                   directory.given);
    // Room was made for it: the scan's lists do not move.
    FoundList &taken = receiver.into->lists[receiver.into->count++];
    taken = list;
    taken.directory = dryRun ? directory.path : nullptr;
    taken.taken = !dryRun;
    return true;
}

// Makes room for more lists in scan. False when memory runs out.
bool reserveLists(ListScan *scan, std::size_t more) {
    return roomForItems(&scan->lists, scan->count, more, &scan->capacity, FIRST_DIFFS_CAPACITY);
}

// The default base's network, when the nodelist directory has its lists.
bool takeInDefault(UpdateRun *run, const IntakeDirectory &directory) {
    if (run->lists.count == 0)
        return true;
    char base[KELVRA_PATH_MAX];
    joinTexts(base, sizeof base, directory.path, run->lists.stem);
    static ListScan found;
    const KelvraPrivate *library = kelvra_private();
    if (reportScanFailure(found, library->scanLists(base, &found), base))
        return false;
    bool room = reserveLists(&run->lists, found.count), taken = room;
    Receiver receiver = receiverOf(&run->lists, library->newestList(&run->lists, nullptr));
    for (std::size_t i = 0; i < found.count && room; ++i)
        taken = takeIn(*run, directory, found, found.lists[i], receiver) && taken;
    library->freeScan(&found);
    if (!room)
        reportNoMemory("kelvra-update");
    return taken;
}

// Every other network of the nodelist directory.
bool takeInOthers(UpdateRun *run, const IntakeDirectory &directory) {
    NetworkLists &others = run->others;
    if (others.count == 0)
        return true;
    static ListScan found;
    const KelvraPrivate *library = kelvra_private();
    if (reportScanFailure(found, library->scanNetworks(directory.path, &found), nullptr))
        return false;
    bool room = reserveNetworkLists(&others, found.count), taken = room;
    for (std::size_t n = 0; n < others.count && room; ++n) {
        Receiver receiver = receiverOf(&others.scan, others.lists[n].newest);
        for (std::size_t i = 0; i < found.count; ++i)
            taken = takeIn(*run, directory, found, found.lists[i], receiver) && taken;
    }
    // Each network's newest, now with what was taken in.
    for (std::size_t n = 0; n < others.count; ++n) {
        char stem[LIST_NAME_SIZE];
        joinTexts(stem, sizeof stem, others.lists[n].newest->stem, "");
        others.lists[n].newest = library->newestList(&others.scan, stem);
    }
    library->freeScan(&found);
    if (!room)
        reportNoMemory("kelvra-update");
    return taken;
}

// True when path names a directory; else false, after its line.
bool isDirectory(const char *path) {
    struct stat status;
    if (stat(path, &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return true;
        errno = ENOTDIR;
    }
    reportFileError(path);
    return false;
}

} // namespace

bool takeInLists(UpdateRun *run) {
    bool taken = true;
    for (std::size_t i = 0; i < run->settings.intakeCount; ++i) {
        const IntakeDirectory &directory = run->settings.intake[i];
        if (!isDirectory(directory.given)) {
            taken = false;
            continue;
        }
        taken = takeInDefault(run, directory) && taken;
        if (!run->settings.nodelistBase)
            taken = takeInOthers(run, directory) && taken;
    }
    return taken;
}

bool addIntakeDiffs(const UpdateRun &run, Network *network) {
    const KelvraPrivate *library = kelvra_private();
    for (std::size_t d = 0; d < run.settings.intakeCount; ++d) {
        const IntakeDirectory &directory = run.settings.intake[d];
        static ListScan found;
        int error;
        if (network->other) {
            error = library->scanStemDiffs(directory.path, network->stem, &found);
        } else {
            char base[KELVRA_PATH_MAX];
            joinTexts(base, sizeof base, directory.path, network->lists->stem);
            error = library->scanDiffs(base, &found);
        }
        if (reportScanFailure(found, error, nullptr))
            return false;
        ListScan &diffs = network->diffs;
        bool room = reserveLists(&diffs, found.count);
        for (std::size_t i = 0; i < found.count && room; ++i) {
            // A file there that is no nodediff is none of ours to name.
            if (found.lists[i].noDiff)
                continue;
            FoundList &diff = diffs.lists[diffs.count++];
            diff = found.lists[i];
            diff.directory = directory.path;
        }
        library->freeScan(&found);
        if (!room) {
            reportNoMemory("kelvra-update");
            return false;
        }
    }
    return true;
}
