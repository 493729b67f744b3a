#include "directory_lists.h"

#include <sys/stat.h>

#include "network_domain.h"
#include "nodelist_header.h"
#include "text_scan.h"

namespace {

// True when one of the files that found holds is file.
bool holdsFile(const ListScan &found, const struct stat &file) {
    for (std::size_t i = 0; i < found.count; ++i) {
        char path[KELVRA_PATH_MAX];
        struct stat status;
        if (joinTexts(path, sizeof path, found.directory, found.lists[i].name) &&
            stat(path, &status) == 0 && status.st_dev == file.st_dev &&
            status.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// True when the scan made (error, its errno or 0) found file; gives back
// what it holds.
bool scanFound(int error, ListScan *found, const struct stat &file) {
    bool holds = error == 0 && holdsFile(*found, file);
    kelvra_private()->freeScan(found);
    return holds;
}

// True when an earlier list of networks had the stem of the one at index,
// letter case aside.
bool stemSeenBefore(const ListScan &networks, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        if (equalsIgnoringCase(networks.lists[i].stem, networks.lists[index].stem))
            return true;
    }
    return false;
}

// True when a nodediff of stem (none for "") or of any network of networks
// is file.
bool networkDiffIs(const ListScan &networks, const char *stem, const struct stat &file) {
    static ListScan found;
    const KelvraPrivate *library = kelvra_private();
    if (stem[0] &&
        scanFound(library->scanStemDiffs(networks.directory, stem, &found), &found, file))
        return true;
    for (std::size_t i = 0; i < networks.count; ++i) {
        if (stemSeenBefore(networks, i))
            continue;
        int error = library->scanStemDiffs(networks.directory, networks.lists[i].stem, &found);
        if (scanFound(error, &found, file))
            return true;
    }
    return false;
}

// True when the regular file at path begins as a list or a nodediff does,
// with a list's header line: a list under a name that no scan takes (a
// copy kept by hand), plain or packed.
bool beginsAsList(const char *path, const struct stat &file) {
    if (!S_ISREG(file.st_mode))
        return false;
    FoundList examined;
    kelvra_private()->examineFile(path, &examined);
    return isNodelistHeader(examined.firstLine);
}

} // namespace

bool isListOfDirectory(const char *path, const ListScan &scan, const ListScan *networks) {
    struct stat file;
    if (stat(path, &file) != 0)
        return false;
    if (holdsFile(scan, file) || beginsAsList(path, file))
        return true;
    static ListScan found;
    const KelvraPrivate *library = kelvra_private();
    // FidoNet's own base in the directory: its lists (scan's own when it is
    // FidoNet's), and nodediff.N, nodediff.Xdd and its .Xdd.
    const char *fidonet = scan.directory[0] ? scan.directory : nullptr;
    bool scanIsFidonets = equalsIgnoringCase(scan.stem, stemOfDomain("fidonet"));
    if ((!scanIsFidonets && scanFound(library->scanLists(fidonet, &found), &found, file)) ||
        scanFound(library->scanDiffs(fidonet, &found), &found, file))
        return true;
    if (networks)
        return holdsFile(*networks, file) || networkDiffIs(*networks, scan.stem, file);
    static ListScan scanned;
    bool holds = library->scanNetworks(scan.directory, &scanned) == 0 &&
                 (holdsFile(scanned, file) || networkDiffIs(scanned, scan.stem, file));
    library->freeScan(&scanned);
    return holds;
}
