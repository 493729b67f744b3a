#include "list_gathering.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "failure_report.h"
#include "growing_array.h"
#include "history_settings.h"
#include "history_store.h"
#include "kelvra.h"
#include "list_opening.h"
#include "list_taking.h"
#include "network_domain.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

enum { FIRST_NAMES = 32 };

struct AddRun {
    HistoryStore store;
    int64_t found, taken, held;
    bool failed;
    bool storeFailed; // the store could not be written: nothing more is tried
};

AddRun addRun;

struct Candidate {
    const ListScan *scan;
    const FoundList *list;
    char domain[DOMAIN_SIZE];
};

bool candidateBefore(const Candidate &a, const Candidate &b) {
    int domains = std::strcmp(a.domain, b.domain);
    if (domains != 0)
        return domains < 0;
    if (a.list->date != b.list->date)
        return a.list->date < b.list->date;
    return std::strcmp(a.list->name, b.list->name) < 0;
}

bool reportOutOfMemory(const char *name) {
    reportNoMemory(name);
    addRun.failed = true;
    return false;
}

// Says why a list of the scan is not taken; false when it is to be taken.
bool passedOver(const ListScan &scan, const FoundList &list) {
    if (list.diff)
        return true; // a nodediff under a list's name is no list
    if (list.cause[0]) {
        reportLine("%s%s: %s (passed over)\n", scan.directory, list.name, list.cause);
        addRun.failed = true;
        ++addRun.found;
        return true;
    }
    ++addRun.found;
    if (list.date >= 0)
        return false;
    reportLine("%s%s: no date in its first line (passed over)\n", scan.directory, list.name);
    return true;
}

void takeCandidate(const Candidate &candidate) {
    if (addRun.storeFailed)
        return;
    char path[KELVRA_PATH_MAX];
    listPath(*candidate.scan, *candidate.list, path);
    switch (takeList(&addRun.store, *candidate.scan, *candidate.list, path)) {
    case TAKE_TAKEN: ++addRun.taken; break;
    case TAKE_HELD: ++addRun.held; break;
    case TAKE_REFUSED: // said, as a list that could not be read is
    case TAKE_FAILED: addRun.failed = true; break;
    case TAKE_STORE_FAILED: addRun.failed = addRun.storeFailed = true; break;
    }
}

// Takes the lists of the scans (named: only the one of that name) that
// can be taken, each network's oldest first.
void takeScanned(const ListScan *scans, std::size_t scanCount, const char *named) {
    Candidate *candidates = nullptr;
    std::size_t count = 0, capacity = 0;
    for (std::size_t s = 0; s < scanCount; ++s) {
        const ListScan &scan = scans[s];
        for (std::size_t i = 0; i < scan.count; ++i) {
            const FoundList &list = scan.lists[i];
            if ((named && std::strcmp(list.name, named) != 0) || passedOver(scan, list))
                continue;
            if (!roomForItem(&candidates, count, &capacity, FIRST_NAMES)) {
                reportOutOfMemory(scan.directory[0] ? scan.directory : ".");
                break;
            }
            Candidate &candidate = candidates[count++];
            candidate.scan = &scan;
            candidate.list = &list;
            domainOfStem(list.stem, candidate.domain);
        }
    }
    std::sort(candidates, candidates + count, candidateBefore);
    for (std::size_t i = 0; i < count; ++i)
        takeCandidate(candidates[i]);
    std::free(candidates);
}

// The lists of directory ("" for the current one, else ending in "/"):
// FidoNet's and every other network's. False after the failure's line
// when it cannot be read.
bool scanDirectory(const char *directory, ListScan (&scans)[2]) {
    const KelvraPrivate *library = kelvra_private();
    int error = library->scanLists(directory[0] ? directory : nullptr, &scans[0]);
    if (!error)
        error = library->scanNetworks(directory, &scans[1]);
    else
        scans[1] = ListScan{};
    if (error) {
        errno = error;
        reportFileError(directory[0] ? directory : ".");
        addRun.failed = true;
        library->freeScan(&scans[0]);
        library->freeScan(&scans[1]);
        return false;
    }
    return true;
}

void takeDirectoryLists(const char *directory, const char *named) {
    ListScan scans[2];
    if (!scanDirectory(directory, scans))
        return;
    takeScanned(scans, 2, named);
    kelvra_private()->freeScan(&scans[0]);
    kelvra_private()->freeScan(&scans[1]);
}

bool isDirectory(const char *directory, const dirent &entry) {
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_UNKNOWN)
        return false; // a symbolic link to a directory is not walked
    char path[KELVRA_PATH_MAX];
    struct stat status;
    return joinTexts(path, sizeof path, directory, entry.d_name) && lstat(path, &status) == 0 &&
           S_ISDIR(status.st_mode);
}

bool nameBefore(const char *a, const char *b) {
    return std::strcmp(a, b) < 0;
}

// The subdirectories of directory (ending in "/"), in the order of their
// names, as malloc'd names. False after the failure's line.
bool subdirectories(const char *directory, char ***names, std::size_t *count) {
    *names = nullptr;
    *count = 0;
    DIR *stream = opendir(directory);
    if (!stream) {
        reportFileError(directory);
        addRun.failed = true;
        return false;
    }
    std::size_t capacity = 0;
    int error = 0;
    while (!error) {
        // Only readdir's own errno tells a failed listing: the calls between
        // leave theirs.
        errno = 0;
        const dirent *entry = readdir(stream);
        if (!entry) {
            error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            !isDirectory(directory, *entry))
            continue;
        char *name = strdup(entry->d_name);
        if (name && roomForItem(names, *count, &capacity, FIRST_NAMES)) {
            (*names)[(*count)++] = name;
        } else {
            std::free(name);
            error = ENOMEM;
        }
    }
    if (error) {
        errno = error;
        reportFileError(directory);
        addRun.failed = true;
    }
    closedir(stream);
    std::sort(*names, *names + *count, nameBefore);
    return true;
}

// Takes the lists of directory (ending in "/"), then of every directory
// below it.
void walkDirectory(const char *directory) {
    takeDirectoryLists(directory, nullptr);
    char **names;
    std::size_t count;
    if (!subdirectories(directory, &names, &count))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        char below[KELVRA_PATH_MAX];
        if (!addRun.storeFailed && joinTexts(below, sizeof below, directory, names[i], "/"))
            walkDirectory(below);
        else if (!addRun.storeFailed) {
            errno = ENAMETOOLONG;
            reportFileError(directory);
            addRun.failed = true;
        }
        std::free(names[i]);
    }
    std::free(names);
}

// Takes what path names: a directory's lists, walked, or the list a file
// is.
void takePath(const char *path) {
    struct stat status;
    if (stat(path, &status) != 0) {
        reportFileError(path);
        addRun.failed = true;
        return;
    }
    char directory[KELVRA_PATH_MAX];
    if (S_ISDIR(status.st_mode)) {
        std::size_t length = std::strlen(path);
        bool fits = joinTexts(directory, sizeof directory, path,
                              length > 0 && path[length - 1] == '/' ? "" : "/");
        if (fits) {
            walkDirectory(directory);
            return;
        }
        errno = ENAMETOOLONG;
        reportFileError(path);
        addRun.failed = true;
        return;
    }
    const char *name = lastPathComponent(path);
    std::size_t length = static_cast<std::size_t>(name - path);
    std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(length), path);
    int64_t before = addRun.found;
    takeDirectoryLists(directory, name);
    if (addRun.found == before) {
        reportLine("%s: not a nodelist (passed over)\n", path);
        addRun.failed = true;
    }
}

int addStatus() {
    if (!addRun.storeFailed && addRun.taken == 0 && addRun.found == 0 && !addRun.failed) {
        sayNoMatchingNodelist();
        return HISTORY_NONE_FOUND;
    }
    if (addRun.taken == 0 && addRun.found > 0 && !historySettings.quiet && !addRun.storeFailed)
        std::fprintf(resultStream(),
                     "No list taken: %lld found, %lld of them in the store already\n",
                     static_cast<long long>(addRun.found), static_cast<long long>(addRun.held));
    return addRun.failed ? HISTORY_FAILED : HISTORY_DONE;
}

} // namespace

int runAdd(int count, char *paths[]) {
    addRun = AddRun{};
    if (!openStore(&addRun.store, historySettings.storePath, true))
        return HISTORY_FAILED;
    startStatusLine();
    if (count == 0)
        takeDirectoryLists("", nullptr);
    for (int i = 0; i < count && !addRun.storeFailed; ++i)
        takePath(paths[i]);
    closeStore(&addRun.store);
    return addStatus();
}
