/*
 * Finds which network's list a run reads: the base that a domain names, or, for a zone, the first
 * other network whose newest list has it. The scan fills one array of lists and each network's
 * entry points into it, so the entries hold only while that array stays in place. The zone's
 * search reads the candidates in a session of its own, and opens the match in the caller's session
 * before the scan is freed.
 */
#include "networks.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

#include "failure_report.h"
#include "growing_array.h"
#include "list_opening.h"
#include "nodelist_entry.h"
#include "run_status.h"
#include "text_scan.h"

namespace {

enum { FIRST_NETWORKS_CAPACITY = 16 };

// Bytes compare as unsigned, so one of 0x80 or above sorts after ASCII whether or not char is
// signed.
bool stemBefore(const NetworkList &first, const NetworkList &second) {
    std::string_view x = first.newest->stem, y = second.newest->stem;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char a, char b) {
        return static_cast<unsigned char>(asciiLower(a)) <
               static_cast<unsigned char>(asciiLower(b));
    });
}

bool seenStem(const NetworkLists &networks, const char *stem) {
    return std::any_of(
        networks.lists, networks.lists + networks.count,
        [stem](const NetworkList &list) { return equalsIgnoringCase(list.newest->stem, stem); });
}

// Reads the whole list for a Zone line of zone, without a display.
bool hasZone(NodelistSession *session, int32_t zone) {
    TextLine line;
    while (findTextLine(&session->input, sizeof BUF, &line)) {
        // A later piece of a long line may begin with "Z" by chance, so only a line's first piece
        // can be a Zone line.
        bool zoneLine = !line.continuesLine && line.start[0] == 'Z';
        if (!zoneLine) {
            passTextLine(&session->input, line);
            continue;
        }
        takeTextLine(&session->input, line, BUF);
        if (sectionKindOfLine(BUF) == NODE_ZONE && GETNUMBER(BUF) == zone)
            return true;
    }
    return false;
}

} // namespace

bool baseOfDomain(const char *domain, const char *base, char (&path)[KELVRA_PATH_MAX]) {
    const char *stem = stemOfDomain(domain);
    std::size_t directory = base ? static_cast<std::size_t>(lastPathComponent(base) - base) : 0;
    struct stat status;
    // A base ending in "/" has an empty last component and needs no stat: all of it is the
    // directory, and the stem goes right after it.
    bool namesDirectory =
        base && base[directory] && stat(base, &status) == 0 && S_ISDIR(status.st_mode);
    if (namesDirectory)
        return joinTexts(path, sizeof path, base, "/", stem);
    // Leaves a byte for the terminator, and keeps the size passed to joinTexts from wrapping below
    // zero.
    if (directory >= sizeof path)
        return false;
    if (directory > 0)
        std::memcpy(path, base, directory);
    path[directory] = '\0';
    return joinTexts(path + directory, sizeof path - directory, stem, "");
}

void chooseNetwork(NetworkChoice *choice, const char *domain, const char *base,
                   int32_t seekPercent) {
    choice->base = base;
    choice->othersMayHaveIt = !domain && !base && seekPercent == 0;
    if (!domain)
        return;
    if (!baseOfDomain(domain, base, choice->path)) {
        // The path's length is checked without a system call, so errno is set by hand for the
        // report.
        errno = ENAMETOOLONG;
        reportFileError(base ? base : domain);
        std::exit(STATUS_CANNOT_OPEN);
    }
    // base points into the choice itself: a copy of the struct would still point at the first
    // one's path.
    choice->base = choice->path;
}

void scanOtherNetworks(NetworkLists *networks) {
    *networks = NetworkLists{};
    if (kelvra_private()->scanNetworks("", &networks->scan) != 0)
        return; // a directory that cannot be read adds no network
    // One entry per stem, its newest list; the stems then in order.
    for (std::size_t i = 0; i < networks->scan.count; ++i) {
        const char *stem = networks->scan.lists[i].stem;
        // Stems equal but for letter case are one network: FSXNET.233 and fsxnet.240 give one
        // entry.
        if (seenStem(*networks, stem))
            continue;
        const FoundList *newest = kelvra_private()->newestList(&networks->scan, stem);
        if (!newest)
            continue;
        if (!roomForItem(&networks->lists, networks->count, &networks->capacity,
                         FIRST_NETWORKS_CAPACITY)) {
            reportNoMemory(".");
            std::exit(STATUS_CANNOT_OPEN);
        }
        networks->lists[networks->count++] = NetworkList{newest};
    }
    std::sort(networks->lists, networks->lists + networks->count, stemBefore);
}

bool reserveNetworkLists(NetworkLists *networks, std::size_t more) {
    ListScan &scan = networks->scan;
    if (scan.capacity - scan.count >= more)
        return true;
    // Each network's newest by its place, while the lists move.
    std::size_t *places = static_cast<std::size_t *>(
        std::malloc((networks->count ? networks->count : 1) * sizeof(std::size_t)));
    if (!places)
        return false;
    for (std::size_t i = 0; i < networks->count; ++i)
        places[i] = static_cast<std::size_t>(networks->lists[i].newest - scan.lists);
    bool grown =
        roomForItems(&scan.lists, scan.count, more, &scan.capacity, FIRST_NETWORKS_CAPACITY);
    // Turns the places back into pointers, since growing may have moved the array: the entry for
    // list 3 becomes the new start plus 3.
    for (std::size_t i = 0; i < networks->count; ++i)
        networks->lists[i].newest = scan.lists + places[i];
    std::free(places);
    return grown;
}

void freeOtherNetworks(NetworkLists *networks) {
    kelvra_private()->freeScan(&networks->scan);
    std::free(networks->lists);
    *networks = NetworkLists{};
}

bool openNetworkWithZone(NodelistSession *session, int32_t zone) {
    // Static, so shared by all calls: one call must finish before another starts.
    static NetworkLists networks;
    static NodelistSession probe;
    scanOtherNetworks(&networks);
    bool found = false;
    for (std::size_t i = 0; i < networks.count && !found; ++i) {
        const FoundList *list = networks.lists[i].newest;
        reportPassedOver(networks.scan, list->stem);
        openFoundList(&probe, networks.scan, list);
        found = hasZone(&probe, zone);
        closeNodelist(&probe);
        if (found) {
            // The caller's session is closed only now that a match is known. The list is opened
            // afresh, since the probe has already read into it as far as the Zone line.
            closeNodelist(session);
            openFoundList(session, networks.scan, list);
        }
    }
    freeOtherNetworks(&networks);
    return found;
}
