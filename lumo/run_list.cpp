#include "run_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

#include "entry_json.h"
#include "exclusion.h"
#include "failure_report.h"
#include "kelvra.h"
#include "list_opening.h"
#include "list_settings.h"
#include "list_table.h"
#include "net_lines.h"
#include "networks.h"
#include "node_line.h"
#include "run_status.h"
#include "terminal_output.h"
#include "text_hash.h"
#include "text_scan.h"
#include "translation.h"

namespace {

struct Listing {
    const char *domain; // the network's, for JSON
    ResultOutput *output;
    const BoxGlyphs *glyphs;
    TableLayout layout;
    int32_t systemCount;
    char last; // the last character written
};

// Opened without truncation, so that a nodelist named as the output is
// refused before anything of it is lost.
FILE *openOutputFile(const char *path) {
    int descriptor = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    FILE *stream = fdopen(descriptor, "w");
    if (!stream) {
        int saved = errno;
        close(descriptor);
        errno = saved;
    }
    return stream;
}

// A file that cannot be emptied would keep its old bytes past the listing:
// it is an output that cannot be opened.
void emptyOutputFile(FILE *stream, const char *path) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    if (ftruncate(fileno(stream), 0) != 0) {
        reportFileError(path);
        std::exit(STATUS_OUTPUT_FAILED);
    }
}

ResultOutput openOutput(const NodelistSession &session) {
    const char *path = listSettings.outputPath;
    if (!path) {
        refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
        ResultOutput output = standardResultOutput();
        bufferResultOutput(&output);
        return output;
    }
    FILE *stream = openOutputFile(path);
    if (!stream) {
        reportFileError(path);
        std::exit(STATUS_OUTPUT_FAILED);
    }
    refuseNodelistAsOutput(&session, fileno(stream), path);
    emptyOutputFile(stream, path);
    ResultOutput output = fileResultOutput(stream, path);
    bufferResultOutput(&output);
    return output;
}

// systemCount saturates rather than overflow on a list of over 2^31 lines.
void countSystem(Listing *listing) {
    if (listing->systemCount < INT32_MAX)
        ++listing->systemCount;
}

// The entry of the line in BUF, split, or NULL when the exclusions leave it
// out.
NodelistEntry *listedEntry(NodelistEntry *entry) {
    splitEntry(BUF, entry);
    return isExcluded(*entry) ? nullptr : entry;
}

// Without exclusions a raw line needs no split.
bool listedRaw(NodelistEntry *entry) {
    return !excludesAny() || listedEntry(entry);
}

void writeRawPiece(Listing *listing, std::size_t length) {
    if (listSettings.translate)
        translateBytes(BUF, length, listSettings.translation);
    std::fwrite(BUF, 1, length, listing->output->stream);
    listing->last = BUF[length - 1];
}

// The row of an entry listed, translated as the settings say.
const NodeLine &tableRecord(const NodelistEntry &entry) {
    NodeLine &record = nodeLineOf(entry);
    if (listSettings.translate)
        translateNodeLine(record);
    return record;
}

void translateEntry(NodelistEntry *entry) {
    for (char *text :
         {entry->name, entry->location, entry->sysop, entry->phone, entry->baud, entry->flags})
        translateBytes(text, std::strlen(text), listSettings.translation);
}

// One JSON line for the entry in BUF; the net's first line is node 0.
void writeJsonLine(Listing *listing, int32_t zone, int32_t net, bool first) {
    static NodelistEntry entry;
    if (!listedEntry(&entry))
        return;
    if (listSettings.translate)
        translateEntry(&entry);
    JsonEntry json = {zone,  net,    first ? 0 : entryNumber(entry), listing->domain, &entry,
                      false, nullptr};
    writeJsonEntry(listing->output->stream, json);
    countSystem(listing);
}

void listJson(NodelistSession *session, Listing *listing, int32_t zone, int32_t net) {
    // On the terminal the status line is ended first, as the raw listing does.
    if (listing->output->standard && outputSharesTheTerminal())
        startOwnLine();
    bool first = true;
    do {
        writeJsonLine(listing, zone, net, first);
        first = false;
    } while (resultWritten(listing->output) && nextNetLine(session));
}

// What the table's two readings of the net must agree on: its lines, each
// line's first piece folded into a hash.
struct NetReading {
    int64_t lines;
    uint64_t hash;
};

void foldLine(NetReading *reading, const char *line, std::size_t length) {
    reading->hash = hashBytes(reading->hash ^ static_cast<uint64_t>(length), line, length);
    ++reading->lines;
}

// The columns the table needs: the net is read once before its header is
// written, then again from its second line for the rows.
NetReading measureNet(NodelistSession *session, TableLayout *layout) {
    static NodelistEntry entry;
    NetReading reading = {0, 0};
    *layout = narrowestLayout();
    do {
        foldLine(&reading, BUF, session->length);
        if (listedEntry(&entry))
            fitTableRow(layout, nodeLineOf(entry));
    } while (nextNetLine(session));
    return reading;
}

// A second reading that cannot be made, or that differs from the first, is
// a read error of the nodelist: the table would not be the net's.
void reportChangedNet(NodelistSession *session, const char *text) {
    if (text) {
        reportLibraryError(session->path, text);
    } else {
        reportFileError(session->path);
    }
    session->input.error = session->input.error ? session->input.error : EIO;
}

void listRaw(NodelistSession *session, Listing *listing) {
    static NodelistEntry entry;
    std::fputs("\n", listing->output->stream);
    listing->last = '\n';
    bool listed = false;
    bool continues = false;
    do {
        if (!continues) {
            listed = listedRaw(&entry);
            if (listed)
                countSystem(listing);
        }
        // The later pieces of a long line are written with it, never counted.
        if (listed)
            writeRawPiece(listing, session->length);
    } while (resultWritten(listing->output) && nextNetPiece(session, &continues));
}

void listTable(NodelistSession *session, Listing *listing, int32_t zone, int32_t net) {
    static NodelistEntry entry;
    char first[KELVRA_LINE_SIZE];
    std::size_t firstLength = session->length;
    std::memcpy(first, BUF, firstLength + 1);
    NetPosition second = netPosition(session);
    NetReading measured = measureNet(session, &listing->layout);
    if (!returnToNetPosition(session, second)) {
        reportChangedNet(session, textInputFailure(&session->input));
        return;
    }
    std::memcpy(BUF, first, firstLength + 1);
    session->length = firstLength;
    FILE *out = listing->output->stream;
    printListHeader(out, *listing->glyphs, listing->layout, session->displayName, zone, net);
    NetReading rows = {0, 0};
    do {
        foldLine(&rows, BUF, session->length);
        if (listedEntry(&entry)) {
            printTableRow(out, *listing->glyphs, listing->layout, tableRecord(entry));
            countSystem(listing);
        }
    } while (rows.lines < measured.lines && resultWritten(listing->output) && nextNetLine(session));
    listing->last = '\n';
    if (!resultWritten(listing->output))
        return;
    if (rows.lines != measured.lines || rows.hash != measured.hash) {
        reportChangedNet(session, "changed while it was read");
        return;
    }
    printListFooter(out, *listing->glyphs, listing->layout, listing->systemCount);
}

} // namespace

bool listNet(NodelistSession *session, ResultOutput *output, const BoxGlyphs &glyphs, int32_t zone,
             int32_t net) {
    if (!findNet(session, zone, net))
        return false;
    Listing listing = {session->domain, output, &glyphs, narrowestLayout(), 0, '\n'};
    if (listSettings.json)
        listJson(session, &listing, zone, net);
    else if (listSettings.formatted)
        listTable(session, &listing, zone, net);
    else
        listRaw(session, &listing);
    return true;
}

int runList(const FtnAddress &address, const BoxGlyphs &glyphs) {
    static NodelistSession session;
    int32_t zone = address.zone, net = address.net;
    static NetworkChoice choice;
    chooseNetwork(&choice, domainOf(address), listSettings.nodelistBase, listSettings.seekPercent);
    ListOpening opening = tryOpenNodelist(&session, choice.base);
    if (opening != LIST_OPENED && !(choice.othersMayHaveIt && openNetworkWithZone(&session, zone)))
        endForMissingList(opening, domainOf(address));
    ResultOutput output = openOutput(session);
    startRun(&session, listSettings.seekPercent);
    bool found = listNet(&session, &output, glyphs, zone, net);
    if (!found && !session.zoneFound && choice.othersMayHaveIt && opening == LIST_OPENED &&
        openNetworkWithZone(&session, zone)) {
        refuseNodelistAsOutput(&session, fileno(output.stream), output.name);
        found = listNet(&session, &output, glyphs, zone, net);
    }
    int status = endRun(&session, &output, false);
    // JSON writes nothing for a net that is not there: the status tells.
    if (listSettings.json && !found && status == STATUS_DONE)
        return STATUS_NONE_FOUND;
    return status;
}
