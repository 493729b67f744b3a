#include "run_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "entry_json.h"
#include "exclusion.h"
#include "file_error.h"
#include "kelvra.h"
#include "list_settings.h"
#include "list_table.h"
#include "node_fields.h"
#include "node_line.h"
#include "run_status.h"
#include "status_line.h"
#include "text_scan.h"
#include "translation.h"

namespace {

struct Listing {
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

void emptyOutputFile(FILE *stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode))
        (void)ftruncate(fileno(stream), 0);
}

ResultOutput openOutput(const NodelistSession &session) {
    const char *path = listSettings.outputPath;
    if (!path) {
        refuseNodelistAsOutput(&session, STDOUT_FILENO, "standard output");
        return {stdout, "standard output", 0};
    }
    FILE *stream = openOutputFile(path);
    if (!stream) {
        reportFileError(path);
        std::exit(STATUS_OUTPUT_FAILED);
    }
    refuseNodelistAsOutput(&session, fileno(stream), path);
    emptyOutputFile(stream);
    return {stream, path, 0};
}

// systemCount saturates rather than overflow on a list of over 2^31 lines.
void countSystem(Listing *listing) {
    if (listing->systemCount < INT32_MAX)
        ++listing->systemCount;
}

// Without exclusions a raw line needs no record.
bool needsRecord() {
    return listSettings.formatted || listSettings.excludeDown || listSettings.excludeHub ||
           listSettings.excludeMailOnly || listSettings.excludePrivate;
}

// The record of the line in BUF, or NULL when it is left out.
const NodeLine *listedRecord(bool translated) {
    NodeLine &record = parseNodeLine(BUF);
    if (isExcluded(record))
        return nullptr;
    if (translated && listSettings.translate)
        translateNodeLine(record);
    return &record;
}

void writeRawLine(Listing *listing, std::size_t length) {
    if (needsRecord() && !listedRecord(false))
        return;
    if (listSettings.translate)
        translateBytes(BUF, length, listSettings.translation);
    std::fwrite(BUF, 1, length, listing->output->stream);
    listing->last = BUF[length - 1];
    countSystem(listing);
}

void writeTableRow(Listing *listing) {
    const NodeLine *record = listedRecord(true);
    if (!record)
        return;
    printTableRow(listing->output->stream, *listing->glyphs, listing->layout, *record);
    countSystem(listing);
}

// One JSON line for the entry in BUF; the net's first line is node 0.
void writeJsonLine(Listing *listing, int32_t zone, int32_t net, bool first) {
    if (needsRecord() && !listedRecord(false))
        return;
    char work[NODE_WORK_SIZE];
    NodeFields fields;
    splitNodeFields(BUF, work, &fields);
    char *texts[] = {fields.name,  fields.location, fields.sysop,
                     fields.phone, fields.baud,     fields.flags};
    for (char *&text : texts) {
        if (!text) {
            text = work + std::strlen(work); // an empty text
            continue;
        }
        if (text != fields.flags)
            CLEAN(text);
        if (listSettings.translate)
            translateBytes(text, std::strlen(text), listSettings.translation);
    }
    int32_t node = first || !fields.number ? 0 : leadingDecimal(fields.number);
    const char *kind = entryKindName(entryKindOf(BUF, fields.keyword));
    JsonEntry entry = {zone,     net,      node,     kind,     texts[0], texts[1],
                       texts[2], texts[3], texts[4], texts[5], false,    nullptr};
    writeJsonEntry(listing->output->stream, entry);
    countSystem(listing);
}

void listJson(NodelistSession *session, Listing *listing, int32_t zone, int32_t net) {
    // On the terminal the status line is ended first, as the raw listing does.
    if (NOISYMODE && listing->output->stream == stdout)
        std::fputs("\n", stdout);
    bool first = true;
    do {
        writeJsonLine(listing, zone, net, first);
        first = false;
    } while (resultWritten(listing->output) && nextNetLine(session));
}

// The columns the table needs: the net is read once before its header is
// written, then again from its second line for the rows.
bool measureNet(NodelistSession *session, TableLayout *layout, int64_t *second) {
    *second = netPosition(session);
    *layout = narrowestLayout();
    do {
        if (const NodeLine *record = listedRecord(false))
            fitTableRow(layout, *record);
    } while (nextNetLine(session));
    return returnToNetPosition(session, *second);
}

void listRaw(NodelistSession *session, Listing *listing) {
    std::fputs("\n", listing->output->stream);
    listing->last = '\n';
    do
        writeRawLine(listing, session->length);
    while (resultWritten(listing->output) && nextNetLine(session));
}

void listTable(NodelistSession *session, Listing *listing, int32_t zone, int32_t net) {
    char first[KELVRA_LINE_SIZE];
    std::size_t firstLength = session->length;
    std::memcpy(first, BUF, firstLength + 1);
    int64_t second;
    if (!measureNet(session, &listing->layout, &second))
        return;
    std::memcpy(BUF, first, firstLength + 1);
    FILE *out = listing->output->stream;
    printListHeader(out, *listing->glyphs, listing->layout, session->displayName, zone, net);
    do
        writeTableRow(listing);
    while (resultWritten(listing->output) && nextNetLine(session));
    printListFooter(out, *listing->glyphs, listing->layout, listing->systemCount);
    listing->last = '\n';
}

} // namespace

void listNet(NodelistSession *session, ResultOutput *output, const BoxGlyphs &glyphs, int32_t zone,
             int32_t net) {
    if (!findNet(session, zone, net))
        return;
    Listing listing = {output, &glyphs, narrowestLayout(), 0, '\n'};
    if (listSettings.json)
        listJson(session, &listing, zone, net);
    else if (listSettings.formatted)
        listTable(session, &listing, zone, net);
    else
        listRaw(session, &listing);
    noteTerminalOutput(output->stream, listing.last);
}

int runList(const char *zone, const char *net, const BoxGlyphs &glyphs) {
    static NodelistSession session;
    openNodelist(&session, listSettings.nodelistBase);
    ResultOutput output = openOutput(session);
    startRun(&session, listSettings.seekPercent);
    listNet(&session, &output, glyphs, leadingDecimal(zone), leadingDecimal(net));
    return endRun(&session, &output, false);
}
