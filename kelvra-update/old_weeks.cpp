#include "old_weeks.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "failure_report.h"
#include "growing_array.h"
#include "kelvra.h"
#include "list_opening.h"
#include "nodediff.h"
#include "nodelist_header.h"
#include "terminal_output.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

enum {
    FIRST_RANKED_CAPACITY = 16,
    KEPT_TEXT_SIZE = 4096,
};

// A list of the network, as the ranking sees it.
struct RankedList {
    FoundList list;
    bool madeHere; // made by this run (in a dry run: would be)
    bool kept;
};

// One array serves all networks in turn: count starts again at 0 for each, while lists and
// capacity stay, and clearOldWeeks frees it at the end.
struct Ranking {
    RankedList *lists;
    std::size_t count, capacity;
};

bool addRanked(Ranking *ranking, const FoundList &list, bool madeHere) {
    if (!roomForItem(&ranking->lists, ranking->count, &ranking->capacity, FIRST_RANKED_CAPACITY))
        return false;
    ranking->lists[ranking->count++] = RankedList{list, madeHere, false};
    return true;
}

// A list this run made, as the scan would have found it.
FoundList foundOf(const Network &network, const MadeStep &made) {
    // The empty start leaves cause and diff unset, so the made list passes for a sound list and
    // not a nodediff.
    FoundList list = {};
    joinTexts(list.name, sizeof list.name, made.name, "");
    joinTexts(list.stem, sizeof list.stem, network.stem, "");
    joinTexts(list.firstLine, sizeof list.firstLine, made.header, "");
    const char *extension = std::strrchr(made.name, '.');
    // The number is read from what follows the last dot, so a name ending in ".352" gives 352, and
    // a name without a dot gives 0.
    list.number = extension ? leadingDecimal(extension + 1) : 0;
    list.date = made.date;
    return list;
}

// The network's lists, newest first: those of the directory that were
// candidates, and those this run made.
bool rankLists(const Network &network, Ranking *ranking) {
    const ListScan &scan = *network.lists;
    for (std::size_t i = 0; i < scan.count; ++i) {
        const FoundList &list = scan.lists[i];
        // A list taken in from where the week's files arrive is this run's
        // as one it made.
        bool taken = list.taken || list.directory;
        if (!list.cause[0] && equalsIgnoringCase(list.stem, network.stem) &&
            !addRanked(ranking, list, taken))
            return false;
    }
    for (std::size_t i = 0; i < network.madeCount; ++i) {
        const MadeStep &made = network.made[i];
        bool madeHere = made.madeHere || !made.onDisk;
        if (madeHere && !addRanked(ranking, foundOf(network, made), true))
            return false;
    }
    std::sort(ranking->lists, ranking->lists + ranking->count,
              [](const RankedList &first, const RankedList &second) {
                  return kelvra_private()->newerList(first.list, second.list);
              });
    return true;
}

// Marks the files of the keep newest lists (one list: one first line).
void markKept(Ranking *ranking, int keep) {
    int lists = 0;
    for (std::size_t i = 0; i < ranking->count; ++i) {
        RankedList &ranked = ranking->lists[i];
        std::size_t first = 0;
        // Finds the first entry with the same first line. It needs no bound, since entry i matches
        // itself at the latest.
        while (std::strcmp(ranking->lists[first].list.firstLine, ranked.list.firstLine) != 0)
            ++first;
        if (first == i)
            ++lists;
        // A repeated first line takes the mark of its earlier entry, already set because it stands
        // before i. With keep 2 and first lines A, A, B, C, the count goes 1, 1, 2, 3, so both
        // files of A and that of B are kept and C is not.
        ranked.kept = first == i ? lists <= keep : ranking->lists[first].kept;
    }
}

// The same network by its first line's words before the date.
bool sameTitle(const char *line, const char *newest) {
    std::size_t length = nodelistHeaderTitleLength(line);
    // A length of 0 must not match, or two lines without a title would pass for the same network.
    return length > 0 && length == nodelistHeaderTitleLength(newest) &&
           beginsWithIgnoringCase(line, newest, length);
}

// True for a list past the weeks kept, made by no step of this run, whose
// first line is a list's header: one to remove when its title is the
// newest one's.
bool pastTheWeeksKept(const RankedList &ranked) {
    const FoundList &list = ranked.list;
    return !ranked.kept && !ranked.madeHere && isNodelistHeader(list.firstLine) && !list.diff;
}

// True for a list of the network kept only because its first line does
// not name the network as the newest one's does (a list's header written
// without the network's name: ";A  Nodelist for Friday, ...").
bool keptForItsTitle(const RankedList &ranked, const char *newest) {
    return pastTheWeeksKept(ranked) && !sameTitle(ranked.list.firstLine, newest);
}

// The words of a header line between ";A" and "Nodelist": the network it
// names, if any.
bool namesANetwork(const char *line) {
    std::size_t title = nodelistHeaderTitleLength(line);
    for (std::size_t i = 2; i < title; ++i) {
        if (line[i] != ' ' && !beginsWithIgnoringCase(line + i, "Nodelist", 8))
            return true;
        if (line[i] != ' ')
            return false;
    }
    return false;
}

bool removableList(const RankedList &ranked, const char *newest) {
    return pastTheWeeksKept(ranked) && sameTitle(ranked.list.firstLine, newest);
}

// The first line of the list that diff makes: the first line it adds, or
// the old list's own when it copies that first.
bool madeHeaderOf(const Network &network, const FoundList &diff, char (&header)[LIST_LINE_SIZE]) {
    // Static, so one call at a time may use them; the text is closed again before the function
    // returns.
    static TextInput text;
    static PackedMember member;
    char path[KELVRA_PATH_MAX];
    if (!openListText(&text, &member, network.diffs, diff, path))
        return false;
    char line[KELVRA_LINE_SIZE];
    bool found = false;
    int64_t dropped = 0;
    // The diff's first line repeats the old list's header and is no command, so it is read past.
    readTextLine(&text, line, sizeof line);
    for (std::size_t length; (length = readTextLine(&text, line, sizeof line)) > 0;) {
        if (line[length - 1] == '\n')
            line[--length] = '\0';
        char letter;
        int64_t count;
        if (!parseDiffCommand(line, length, &letter, &count))
            break;
        if (letter == 'D') {
            // A D command has no lines of its own in the diff, so the next line read is the next
            // command.
            dropped += count;
            continue;
        }
        if (letter == 'A') {
            std::size_t kept = readTextLine(&text, header, sizeof header);
            if (kept > 0 && header[kept - 1] == '\n')
                header[kept - 1] = '\0';
            found = kept > 0;
        } else if (dropped == 0) {
            found = joinTexts(header, sizeof header, diff.firstLine, "");
        }
        break;
    }
    closeTextInput(&text);
    return found;
}

bool listHasFirstLine(const Ranking &ranking, const char *line, bool removedOnly,
                      const char *newest) {
    for (std::size_t i = 0; i < ranking.count; ++i) {
        const RankedList &ranked = ranking.lists[i];
        if ((!removedOnly || removableList(ranked, newest)) &&
            std::strcmp(ranked.list.firstLine, line) == 0)
            return true;
    }
    return false;
}

// A nodediff is done with when its list is removed, or the list it makes
// is here.
bool removableDiff(const Network &network, const Ranking &ranking, const FoundList &diff,
                   const char *newest) {
    // Where the week's files arrive is never looked into.
    if (!diff.diff || diff.cause[0] || diff.directory)
        return false;
    if (listHasFirstLine(ranking, diff.firstLine, true, newest))
        return true;
    char made[LIST_LINE_SIZE];
    return madeHeaderOf(network, diff, made) && listHasFirstLine(ranking, made, false, newest);
}

void keptText(const Network &network, const Ranking &ranking, char (&text)[KEPT_TEXT_SIZE]) {
    TextBuilder builder = textBuilderOf(text);
    for (std::size_t i = 0; i < ranking.count; ++i) {
        const FoundList &list = ranking.lists[i].list;
        if (!ranking.lists[i].kept)
            continue;
        if (builder.used > 0)
            appendBytes(&builder, ", ", 2);
        appendText(&builder, list.directory ? list.directory : network.home);
        appendText(&builder, list.name);
    }
}

// Removes one file, never through a symbolic link; false when it failed.
bool removeFile(bool dryRun, const char *directory, const char *name, const char *kept) {
    char path[KELVRA_PATH_MAX];
    struct stat status;
    if (!joinTexts(path, sizeof path, directory, name) || lstat(path, &status) != 0 ||
        !S_ISREG(status.st_mode))
        return true; // a link, or gone: left as it is
    if (!dryRun && unlink(path) != 0) {
        reportFileError(path);
        return false;
    }
    reportLine("%s %s (kept %s)\n", path, dryRun ? "would be removed" : "removed", kept);
    return true;
}

void clearNetwork(const UpdateSettings &settings, Network *network, Ranking *ranking) {
    if (!rankLists(*network, ranking)) {
        reportNoMemory(network->stem);
        network->failed = true;
        return;
    }
    if (ranking->count == 0)
        return;
    markKept(ranking, settings.keepLists);
    static char newest[LIST_LINE_SIZE];
    joinTexts(newest, sizeof newest, ranking->lists[0].list.firstLine, "");
    static char kept[KEPT_TEXT_SIZE];
    keptText(*network, *ranking, kept);
    const char *directory = network->home;
    bool removed = true;
    for (std::size_t i = 0; i < ranking->count; ++i) {
        const RankedList &ranked = ranking->lists[i];
        if (removableList(ranked, newest))
            removed = removeFile(settings.dryRun, directory, ranked.list.name, kept) && removed;
        // Said once a run, but not when quiet: it is kept, as every run keeps it.
        else if (NOISYMODE && keptForItsTitle(ranked, newest))
            reportLine("%s%s kept: its first line names %s\n", directory, ranked.list.name,
                       namesANetwork(ranked.list.firstLine) ? "another network" : "no network");
    }
    for (std::size_t i = 0; i < network->diffs.count; ++i) {
        const FoundList &diff = network->diffs.lists[i];
        if (removableDiff(*network, *ranking, diff, newest))
            removed =
                removeFile(settings.dryRun, network->diffs.directory, diff.name, kept) && removed;
    }
    network->failed = network->failed || !removed;
}

} // namespace

void clearOldWeeks(const UpdateSettings &settings, Network *networks, std::size_t count) {
    Ranking ranking = {};
    for (std::size_t i = 0; i < count; ++i) {
        ranking.count = 0;
        if (!networks[i].failed && networks[i].newest)
            clearNetwork(settings, &networks[i], &ranking);
    }
    std::free(ranking.lists);
}
