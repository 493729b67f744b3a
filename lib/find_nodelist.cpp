#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kelvra.h"
#include "nodelist_search.h"
#include "text_scan.h"

namespace {

// The search pattern of the scan, the base followed by "*".
void writePattern(const ListScan &scan, char *path) {
    joinTexts(path, KELVRA_PATH_MAX, scan.directory, scan.stem, "*");
}

// The error of the newest list passed over, for a search that found only
// lists that cannot be read.
int passedOverError(const ListScan &scan) {
    for (std::size_t i = 0; i < scan.count; ++i) {
        if (scan.lists[i].error)
            return scan.lists[i].error;
    }
    return EIO;
}

} // namespace

char *FINDNODELIST(const char *base, char *path) {
    ListScan scan;
    int error = scanLists(base, &scan);
    char *result = nullptr;
    const FoundList *best = error ? nullptr : newestList(&scan, nullptr);
    if (error == ENAMETOOLONG) {
        path[0] = '\0';
    } else if (error || !scan.matched) {
        writePattern(scan, path);
    } else if (best) {
        joinTexts(path, KELVRA_PATH_MAX, scan.directory, best->name);
        result = path;
    } else if (scan.count > 0) {
        error = passedOverError(scan);
        writePattern(scan, path);
    } else {
        joinTexts(path, KELVRA_PATH_MAX, scan.directory, scan.stem);
        result = path;
    }
    freeScan(&scan);
    errno = error;
    return result;
}
