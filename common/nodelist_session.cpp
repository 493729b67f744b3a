/*
 * Takes a nodelist through a whole run: found and opened, plain or packed, read forward, then
 * closed with an exit status. openNodelist comes first and startRun before the reading. Lines are
 * then read either with findNet and nextNetLine, which leave them in BUF, or with nextEntry, which
 * fills an entry and keeps the current zone and net in the walk. All of them move the same input,
 * and session->length belongs to the line last put into BUF. Failures to open end the program at
 * once, while read errors stay in the input until endRun turns them into a status.
 */
#include "nodelist_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "archive_input.h"
#include "file_error.h"
#include "node_fields.h"
#include "nodelist_lines.h"
#include "run_status.h"
#include "section_hunt.h"
#include "status_line.h"
#include "text_scan.h"

namespace {

// findNet copies these two and sets the number in its copy, so the 0 here is never hunted for.
const HuntTarget kZoneHunt = {"Zone", nullptr, 0, nullptr};
const HuntTarget kNetHunt = {"Host", "Region", 0, "Zone"};

// The directory that the search of base reads, named as the base gives it:
// its directory part ("fido/"), or "." for the current directory.
void searchDirectoryName(const char *base, char *name, std::size_t size) {
    const char *slash = base ? std::strrchr(base, '/') : nullptr;
    if (!slash) {
        std::snprintf(name, size, ".");
        return;
    }
    // The 1 keeps the slash: "fido/nodelist" gives 5 characters, "fido/", and "/nodelist" gives
    // "/" rather than an empty name.
    int length = static_cast<int>(slash - base) + 1;
    std::snprintf(name, size, "%.*s", length, base);
}

void locateNodelist(NodelistSession *session, const char *base) {
    if (FINDNODELIST(base, session->path))
        return;
    // This relies on FINDNODELIST leaving errno at 0 when nothing matched. Any other value is
    // treated as a search that failed.
    if (errno == 0) {
        std::fputs("No matching nodelist found\n", stderr);
        std::exit(STATUS_NO_NODELIST);
    }
    if (errno == ENAMETOOLONG && base) {
        reportFileError(base);
    } else {
        char directory[KELVRA_PATH_MAX];
        // Kept because making the directory name may change errno before reportFileError reads it.
        int error = errno;
        searchDirectoryName(base, directory, sizeof directory);
        errno = error;
        reportFileError(directory);
    }
    std::exit(STATUS_CANNOT_OPEN);
}

void makeDisplayName(const char *path, char *name, std::size_t size) {
    const char *last = path;
    for (const char *p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            last = p + 1;
    }
    std::snprintf(name, size, "%s", last);
    STRTOUPPER(name);
}

// Zone, Region and Host by the line's first characters, as the hunt tells
// them; the kinds of node by the whole keyword field, letter case aside.
EntryKind kindOfLine(const char *line, const char *keyword) {
    if (beginsWithKeyword(line, "Zone"))
        return ENTRY_ZONE;
    if (beginsWithKeyword(line, "Region"))
        return ENTRY_REGION;
    if (beginsWithKeyword(line, "Host"))
        return ENTRY_HOST;
    // A line whose first token is the node number has no keyword and is an ordinary node, as is
    // one with a keyword not in the table below.
    if (!keyword)
        return ENTRY_NODE;
    const struct {
        const char *word;
        EntryKind kind;
    } kinds[] = {
        {"Hub", ENTRY_HUB}, {"Pvt", ENTRY_PVT}, {"Down", ENTRY_DOWN}, {"Hold", ENTRY_HOLD}};
    for (const auto &known : kinds) {
        if (equalsIgnoringCase(keyword, known.word))
            return known.kind;
    }
    return ENTRY_NODE;
}

} // namespace

void reportReadError(const TextInput *input, int error) {
    // A text from the library takes precedence, and error is used only when there is none.
    if (input->errorText[0]) {
        reportLibraryError(input->name, input->errorText);
        return;
    }
    errno = error;
    reportFileError(input->name);
}

void openNodelist(NodelistSession *session, const char *base) {
    locateNodelist(session, base);
    bool packed = looksPacked(session->path);
    TextInput *input = &session->input;
    TextOpenResult opened = packed ? openPackedInput(input, session->path, reportReadError)
                                   : openTextInput(input, session->path, reportReadError);
    if (opened != TEXT_OPENED) {
        // The order matters: errno is the last resort, used only when neither the result code nor
        // a library text explains the failure.
        if (opened == TEXT_NOT_REGULAR)
            reportNotRegularFile(session->path);
        else if (packed && input->errorText[0])
            reportLibraryError(session->path, input->errorText);
        else
            reportFileError(session->path);
        std::exit(STATUS_CANNOT_OPEN);
    }
    // A packed nodelist is shown by the name of the nodelist it holds.
    makeDisplayName(packed ? input->member : session->path, session->displayName,
                    sizeof session->displayName);
    session->length = 0;
}

void refuseNodelistAsOutput(const NodelistSession *session, int descriptor, const char *name) {
    struct stat output, nodelist;
    if (fstat(descriptor, &output) != 0 || fstat(session->input.descriptor, &nodelist) != 0)
        return;
    // Device and inode together identify a file, so the nodelist is recognised under another path
    // or through a link, which comparing names would miss.
    if (output.st_dev != nodelist.st_dev || output.st_ino != nodelist.st_ino)
        return;
    std::fprintf(stderr, "%s: input file is output file\n", name);
    std::exit(STATUS_OUTPUT_FAILED);
}

void seekNodelist(NodelistSession *session, int32_t percent) {
    // For a size of 250 and 50 percent the offset is 2 * 50 + 50 * 50 / 100 = 125.
    int64_t size = textInputSize(&session->input);
    // percent x size / 100 without the product, which could overflow
    if (size >= 0)
        seekTextInput(&session->input, size / 100 * percent + size % 100 * percent / 100);
    session->length = readTextLine(&session->input, BUF, sizeof BUF);
}

void startRun(NodelistSession *session, int32_t percent) {
    startStatusLine();
    // seekNodelist drops a line even at offset 0, so calling it for 0 percent would lose the first
    // line.
    if (percent != 0)
        seekNodelist(session, percent);
}

int endRun(NodelistSession *session, ResultOutput *output, bool otherReadFailed) {
    bool written = finishResultOutput(output);
    // The nodelist is closed even when the results failed, and only then is the status chosen:
    // lost output outranks a read error, which outranks a failed close.
    int closed = closeNodelist(session);
    if (!written)
        return STATUS_OUTPUT_FAILED;
    // This looks at the input's error after the close, so closeTextInput must leave it in place.
    if (nodelistReadFailed(session) || otherReadFailed)
        return STATUS_READ_FAILED;
    return closed == 0 ? STATUS_DONE : STATUS_CLOSE_FAILED;
}

bool findNet(NodelistSession *session, int32_t zone, int32_t net) {
    statusNodelistName(session->displayName);
    HuntTarget zoneHunt = kZoneHunt;
    zoneHunt.number = zone;
    if (!huntSection(zoneHunt, &session->input, &session->length))
        return false;
    // The net numbered like its zone begins at the Zone line itself, so there is no second hunt.
    // That line stays in BUF, and the status line shows the net as found.
    if (net == zone) {
        statusHunt(kNetHunt.keyword, net);
        statusText("Fnd!");
        return true;
    }
    HuntTarget netHunt = kNetHunt;
    netHunt.number = net;
    return huntSection(netHunt, &session->input, &session->length);
}

bool nextNetLine(NodelistSession *session) {
    while ((session->length = readTextLine(&session->input, BUF, sizeof BUF)) > 0) {
        if (isCommentLine(BUF))
            continue;
        // The first line that is not a comment decides. One that opens the next section has
        // already been read by then and stays in BUF.
        return !endsNet(BUF);
    }
    return false;
}

int64_t netPosition(const NodelistSession *session) {
    return textInputOffset(&session->input);
}

bool returnToNetPosition(NodelistSession *session, int64_t position) {
    return seekTextInput(&session->input, position);
}

const char *entryKindName(EntryKind kind) {
    // kind is the index, so the names must keep the order of the EntryKind values.
    static const char *const names[] = {"", "Zone", "Region", "Host", "Hub", "Pvt", "Down", "Hold"};
    return names[kind];
}

EntryKind entryKindOfLine(const char *line) {
    char work[NODE_WORK_SIZE];
    NodeFields fields;
    splitNodeFields(line, work, &fields);
    return kindOfLine(line, fields.keyword);
}

EntryKind entryKindOf(const char *line, const char *keyword) {
    return kindOfLine(line, keyword);
}

// Returns the next entry that filter accepts. The filter sees a line before it is copied and
// split, which spares that work for refused lines. Section lines are the exception: their numbers
// must reach the walk even when they are refused, or the nodes after them would get the wrong zone
// and net.
bool nextEntry(NodelistSession *session, NodelistWalk *walk, NodelistEntry *entry,
               EntryFilter filter, const void *context) {
    TextLine line;
    // findTextLine only shows the line. Each way through the loop must consume it with
    // passTextLine or takeTextLine, or the same line would come up again.
    while (findTextLine(&session->input, sizeof BUF, &line)) {
        // Saved before the next update: it tells whether this text continues a line too long for
        // one piece. Such a tail is skipped, or it would be split as an entry of its own.
        bool piece = walk->continued;
        char first = line.start[0];
        walk->continued = !line.foldedLineEnd && line.start[line.length - 1] != '\n';
        // A coarse test by first letter. "Hub" and "Hold" pass it too, which only moves their
        // filtering to the later call; kindOfLine decides what the line is.
        bool opensSection = first == 'Z' || first == 'R' || first == 'H';
        if (piece || first == ';') {
            passTextLine(&session->input, line);
            continue;
        }
        // Counts each line that is neither a comment nor a tail, including those refused below.
        ++walk->read;
        if (!opensSection && filter && !filter(line.start, line.length, context)) {
            passTextLine(&session->input, line);
            continue;
        }
        session->length = takeTextLine(&session->input, line, BUF);
        NodeFields &fields = entry->fields;
        splitNodeFields(BUF, entry->work, &fields);
        if (!fields.number)
            continue;
        int32_t number = leadingDecimal(fields.number);
        entry->kind = kindOfLine(BUF, fields.keyword);
        switch (entry->kind) {
        // A zone also sets the net: "Zone,2", "Host,280" and ",5" in turn give 2:2/0, 2:280/0 and
        // 2:280/5.
        case ENTRY_ZONE: walk->zone = walk->net = number; break;
        case ENTRY_REGION:
        case ENTRY_HOST: walk->net = number; break;
        default: break;
        }
        bool opensNet =
            entry->kind == ENTRY_ZONE || entry->kind == ENTRY_REGION || entry->kind == ENTRY_HOST;
        if (opensSection && filter && !filter(BUF, session->length, context))
            continue;
        entry->zone = walk->zone;
        entry->net = walk->net;
        entry->node = opensNet ? 0 : number;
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
