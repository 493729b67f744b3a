#include "nodelist_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "failure_report.h"
#include "kelvra_private.h"
#include "line_marks.h"
#include "packed_source.h"
#include "run_status.h"
#include "section_hunt.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

const HuntTarget kZoneHunt = {"Zone", nullptr, 0, nullptr};
const HuntTarget kNetHunt = {"Host", "Region", 0, "Zone"};

// The directory that a scan read, named as the base gives it: its directory
// part ("fido/"), or "." for the current directory.
const char *directoryName(const ListScan &scan) {
    return scan.directory[0] ? scan.directory : ".";
}

// Ends the run when the scan could not be made.
void checkScan(const ListScan &scan, int error, const char *base) {
    if (error == ENAMETOOLONG && base) {
        errno = error;
        reportFileError(base);
        std::exit(STATUS_CANNOT_OPEN);
    }
    if (error) {
        errno = error;
        reportFileError(directoryName(scan));
        std::exit(STATUS_CANNOT_OPEN);
    }
}

void makeDisplayName(const char *path, char *name, std::size_t size) {
    std::snprintf(name, size, "%s", lastPathComponent(path));
    STRTOUPPER(name);
}

// Follows a Zone, Region or Host line: the address of the entries after it.
void followSection(NodelistWalk *walk, NodeKind kind, int32_t number) {
    if (kind == NODE_ZONE) {
        walk->known = true;
        walk->zone = walk->net = number;
    } else if (kind == NODE_REGION || kind == NODE_HOST) {
        walk->net = number;
    }
}

} // namespace

void reportReadError(const TextInput *input, int error) {
    if (input->errorText[0]) {
        reportLibraryError(input->name, input->errorText);
        return;
    }
    errno = error;
    reportFileError(input->name);
}

void reportPassedOver(const ListScan &scan, const char *stem) {
    for (std::size_t i = 0; i < scan.count; ++i) {
        const FoundList &list = scan.lists[i];
        if (!list.cause[0] || !equalsIgnoringCase(list.stem, stem))
            continue;
        startOwnLine();
        std::fprintf(stderr, "%s%s: %s (passed over)\n", scan.directory, list.name, list.cause);
    }
}

void openFoundList(NodelistSession *session, const ListScan &scan, const FoundList *list) {
    // A list's path fitted when the scan found it, as the base did.
    joinTexts(session->path, sizeof session->path, scan.directory, list ? list->name : scan.stem);
    joinTexts(session->stem, sizeof session->stem, list ? list->stem : scan.stem, "");
    domainOfStem(session->stem, session->domain);
    TextInput *input = &session->input;
    bool packed = list && list->packed;
    if (packed) {
        PackedOpen opened =
            openPackedText(input, &session->packed, session->path,
                           kelvra_private()->numberedListMember, session->stem, reportReadError);
        if (opened != PACKED_OPENED) {
            if (opened == PACKED_SYSTEM_ERROR)
                reportFileError(session->path);
            else
                reportLibraryError(session->path, opened == PACKED_UNREADABLE
                                                      ? session->packed.failure
                                                      : "no nodelist in it any more");
            std::exit(STATUS_CANNOT_OPEN);
        }
    } else {
        TextOpenResult opened = openTextInput(input, session->path, reportReadError);
        if (opened != TEXT_OPENED) {
            if (opened == TEXT_NOT_REGULAR)
                reportNotRegularFile(session->path);
            else
                reportFileError(session->path);
            std::exit(STATUS_CANNOT_OPEN);
        }
    }
    // A packed nodelist is shown by the name of the nodelist it holds.
    makeDisplayName(packed ? session->packed.member : session->path, session->displayName,
                    sizeof session->displayName);
    session->length = 0;
    session->seeked = false;
    session->skippingLine = false;
}

ListOpening tryOpenNodelist(NodelistSession *session, const char *base) {
    ListScan scan;
    int error = kelvra_private()->scanLists(base, &scan);
    checkScan(scan, error, base);
    ListOpening opening = LIST_OPENED;
    const FoundList *newest = kelvra_private()->newestList(&scan, nullptr);
    reportPassedOver(scan, scan.stem);
    if (!scan.matched)
        opening = LIST_NONE_MATCHES;
    else if (!newest && scan.count > 0)
        opening = LIST_ALL_PASSED_OVER; // lists there were, but none that can be read
    else
        openFoundList(session, scan, newest);
    kelvra_private()->freeScan(&scan);
    return opening;
}

void endForMissingList(ListOpening opening) {
    if (opening == LIST_NONE_MATCHES) {
        std::fputs("No matching nodelist found\n", stderr);
        std::exit(STATUS_NO_NODELIST);
    }
    std::exit(STATUS_CANNOT_OPEN); // the lines passed over say why
}

void openNodelist(NodelistSession *session, const char *base) {
    ListOpening opening = tryOpenNodelist(session, base);
    if (opening != LIST_OPENED)
        endForMissingList(opening);
}

void refuseNodelistAsOutput(const NodelistSession *session, int descriptor, const char *name) {
    struct stat output, nodelist;
    if (fstat(descriptor, &output) != 0 || fstat(session->input.descriptor, &nodelist) != 0)
        return;
    if (output.st_dev != nodelist.st_dev || output.st_ino != nodelist.st_ino)
        return;
    std::fprintf(stderr, "%s: input file is output file\n", name);
    std::exit(STATUS_OUTPUT_FAILED);
}

void seekNodelist(NodelistSession *session, int32_t percent) {
    int64_t size = textInputSize(&session->input);
    // percent x size / 100 without the product, which could overflow
    if (size >= 0)
        seekTextInput(&session->input, size / 100 * percent + size % 100 * percent / 100);
    session->seeked = true;
    session->length = readTextLine(&session->input, BUF, sizeof BUF);
}

void startRun(NodelistSession *session, int32_t percent) {
    startStatusLine();
    if (percent != 0)
        seekNodelist(session, percent);
}

bool findNet(NodelistSession *session, int32_t zone, int32_t net) {
    statusNodelistName(session->displayName);
    HuntTarget zoneHunt = kZoneHunt;
    zoneHunt.number = zone;
    session->zoneFound = huntSection(zoneHunt, &session->input, &session->length);
    if (!session->zoneFound)
        return false;
    if (net == zone) {
        statusHunt(kNetHunt.keyword, net);
        statusText("Fnd!");
        return true;
    }
    HuntTarget netHunt = kNetHunt;
    netHunt.number = net;
    return huntSection(netHunt, &session->input, &session->length);
}

bool nextNetPiece(NodelistSession *session, bool *continues) {
    while ((session->length = readTextLine(&session->input, BUF, sizeof BUF)) > 0) {
        *continues = lastReadContinuedLine(&session->input);
        if (*continues) {
            if (session->skippingLine)
                continue;
            return true;
        }
        session->skippingLine = isCommentLine(BUF);
        if (session->skippingLine)
            continue;
        if (opensSection(sectionKindOfLine(BUF))) {
            session->skippingLine = true;
            return false;
        }
        return true;
    }
    return false;
}

bool nextNetLine(NodelistSession *session) {
    bool continues;
    while (nextNetPiece(session, &continues)) {
        if (!continues)
            return true;
    }
    return false;
}

int64_t netPosition(const NodelistSession *session) {
    return textInputOffset(&session->input);
}

bool returnToNetPosition(NodelistSession *session, int64_t position) {
    session->skippingLine = false;
    return returnToLineStart(&session->input, position);
}

NodelistWalk startWalk(const NodelistSession *session) {
    NodelistWalk walk = {};
    walk.known = !session->seeked;
    return walk;
}

namespace {

// The line start of the line that holds at, in lines that begin at from.
const char *lineStartOf(const char *at, const char *from) {
    const void *before = memrchr(from, '\n', static_cast<std::size_t>(at - from));
    return before ? static_cast<const char *>(before) + 1 : from;
}

// Passes over the whole lines ahead up to the next one that can matter: a
// Zone line while the zone is unknown, else a Zone, Region or Host line or
// one that the filter may take.
void passToNextCandidate(NodelistSession *session, NodelistWalk *walk, const EntryFilter &filter) {
    const char *from, *to;
    if (!wholeLinesAhead(&session->input, &from, &to))
        return;
    // Until the zone is known only a Zone line matters.
    LineMarks marks = walk->known ? filter.marks : LineMarks{};
    const char *starts = walk->known ? "ZRH" : "Z";
    for (marks.startCount = 0; starts[marks.startCount]; ++marks.startCount)
        marks.starts[marks.startCount] = static_cast<unsigned char>(starts[marks.startCount]);
    // Zone, Region and Host go on with an o or an e; Hub lines do not.
    marks.seconds[0] = 'o';
    marks.seconds[1] = 'e';
    marks.secondCount = 2;
    const char *stop = to;
    bool lineStart = true;
    for (const char *p = from; p < to; lineStart = *p == '\n', ++p) {
        p = nextLineMark(p, to, lineStart, marks);
        if (p == to)
            break;
        bool atLineStart = p == from || p[-1] == '\n';
        // (The line ends in "\n", so its kind is told without reading past.)
        NodeKind kind = atLineStart ? sectionKindOfLine(p) : NODE_OTHER;
        if (kind != NODE_OTHER && (walk->known || kind == NODE_ZONE)) {
            stop = p;
            break;
        }
        if (walk->known && filter.mayHold(p, from, to, filter.context)) {
            stop = lineStartOf(p, from);
            break;
        }
    }
    if (walk->counting)
        walk->read += countLineStarts(from, stop, true, ';');
    passLinesTo(&session->input, stop, sizeof BUF);
}

} // namespace

bool nextEntry(NodelistSession *session, NodelistWalk *walk, AddressedEntry *found,
               const EntryFilter *filter) {
    TextLine line;
    NodelistEntry &entry = found->entry;
    while (findTextLine(&session->input, sizeof BUF, &line)) {
        if (line.continuesLine || isCommentLine(line.start)) {
            passTextLine(&session->input, line);
            continue;
        }
        ++walk->read;
        bool section = mayOpenSection(line.start[0]);
        if (!section && (!walk->known ||
                         (filter && !filter->takes(line.start, line.length, filter->context)))) {
            passTextLine(&session->input, line);
            if (filter && filter->marks.byteCount > 0)
                passToNextCandidate(session, walk, *filter);
            continue;
        }
        session->length = takeTextLine(&session->input, line, BUF);
        splitEntry(BUF, &entry);
        if (!entry.numbered)
            continue;
        int32_t number = entryNumber(entry);
        followSection(walk, entry.kind, number);
        if (!walk->known ||
            (section && filter && !filter->takes(BUF, session->length, filter->context)))
            continue;
        found->known = true;
        found->zone = walk->zone;
        found->net = walk->net;
        found->node = opensSection(entry.kind) ? 0 : number;
        return true;
    }
    return false;
}

bool nodelistReadFailed(const NodelistSession *session) {
    return session->input.error != 0;
}

int closeNodelist(NodelistSession *session) {
    return closeTextInput(&session->input);
}
