#include "nodediff.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "growing_array.h"
#include "line_marks.h"
#include "nodelist_crc.h"
#include "nodelist_entry.h"
#include "nodelist_walk.h"
#include "text_scan.h"

namespace {

enum {
    // The made list is written in whole buffers: the file system takes
    // writes of whole pages far more cheaply than writes that split them.
    OUTPUT_BUFFER_SIZE = 256 * 1024,
    LINE_WORK_SIZE = 512,   // a line's first characters, as a nodelist line is read
    LINE_PIECE_SIZE = 4096, // a long line is copied in pieces of this size
    FIRST_CHANGE_CAPACITY = 64,
};

struct Applier {
    TextInput *list, *diff;
    const DiffOutput *output;
    DiffResult *result;
    DiffChanges *changes;
    NodelistWalk oldWalk, newWalk; // the Zone, Region and Host lines passed in each list
    int64_t oldLines, diffLines;
    char diffHeader[LINE_WORK_SIZE]; // the diff's first line, without its line end
    std::size_t diffHeaderLength;
    uint16_t crc;
    bool crcEnded; // the first 0x1A of the made list's text was met
    std::size_t used;
    char buffer[OUTPUT_BUFFER_SIZE];
};

bool damaged(Applier *applier, const char *why) {
    applier->result->damaged = true;
    joinTexts(applier->result->failure, sizeof applier->result->failure, why, "");
    return false;
}

// A command's failure, with the command and its line in the diff.
bool damagedCommand(Applier *applier, const char *command, int64_t line, const char *why) {
    char text[DIFF_TEXT_SIZE];
    std::snprintf(text, sizeof text, "\"%.32s\" at line %lld %s", command,
                  static_cast<long long>(line), why);
    return damaged(applier, text);
}

bool flush(Applier *applier) {
    if (applier->used == 0 || applier->result->writeFailed)
        return !applier->result->writeFailed;
    if (!applier->output->write(applier->output->context, applier->buffer, applier->used)) {
        applier->result->writeFailed = true;
        applier->result->error = errno ? errno : EIO;
        return false;
    }
    applier->used = 0;
    return true;
}

void emit(Applier *applier, const char *bytes, std::size_t length) {
    if (applier->result->lines > 0 && !applier->crcEnded) {
        // The CRC covers every line after the first, up to the first 0x1A.
        std::size_t counted = length;
        if (const char *mark =
                static_cast<const char *>(std::memchr(bytes, kEndOfFileMark, length))) {
            counted = static_cast<std::size_t>(mark - bytes);
            applier->crcEnded = true;
        }
        applier->crc = crc16Update(applier->crc, bytes, counted);
    }
    while (length > 0) {
        if (applier->used == sizeof applier->buffer && !flush(applier))
            return;
        std::size_t room = sizeof applier->buffer - applier->used;
        std::size_t piece = length < room ? length : room;
        std::memcpy(applier->buffer + applier->used, bytes, piece);
        applier->used += piece;
        bytes += piece;
        length -= piece;
    }
}

// Writes a piece of a line: a line's end as CR LF, also for a last line
// that has none.
void writePiece(Applier *applier, const TextLine &line, bool first) {
    bool ends = endsItsLine(line);
    std::size_t text = ends ? line.length - 1 : line.length;
    if (first && applier->result->lines == 0) {
        std::size_t kept =
            text < sizeof applier->result->header - 1 ? text : sizeof applier->result->header - 1;
        std::memcpy(applier->result->header, line.start, kept);
        applier->result->header[kept] = '\0';
    }
    emit(applier, line.start, text);
    if (ends || line.endsText) {
        emit(applier, "\r\n", 2);
        ++applier->result->lines;
    }
}

// The first characters of a line (or of a line's first piece) as it stands
// in the text, from its start to its "\n" or end, without its line end and
// terminated, for the entry's split.
void firstCharactersOf(const char *line, const char *end, char (&text)[LINE_WORK_SIZE]) {
    const char *lineEnd =
        static_cast<const char *>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    std::size_t length = static_cast<std::size_t>((lineEnd ? lineEnd : end) - line);
    if (length > 0 && lineEnd && line[length - 1] == '\r')
        --length;
    if (length > sizeof text - 1)
        length = sizeof text - 1;
    std::memcpy(text, line, length);
    text[length] = '\0';
}

void followEntry(NodelistWalk *walk, const NodelistEntry &entry) {
    if (entry.numbered)
        followSection(walk, entry.kind, entryNumber(entry));
}

void noteChange(Applier *applier, const NodelistWalk &walk, const NodelistEntry &entry, bool added,
                const char *text) {
    DiffChanges *changes = applier->changes;
    if (!changes || !entry.numbered)
        return;
    if (!roomForItem(&changes->items, changes->count, &changes->capacity, FIRST_CHANGE_CAPACITY))
        return;
    EntryChange &change = changes->items[changes->count];
    change.order = changes->count++;
    change.zone = walk.zone;
    change.net = walk.net;
    change.node = opensSection(entry.kind) ? 0 : entryNumber(entry);
    change.added = added;
    change.line[0] = '\0';
    if (changes->keepLines)
        joinTexts(change.line, sizeof change.line, text, "");
}

// Follows a line's first piece: in the old list (dropped, or copied into
// the new one as well) or added to the new one.
void followLine(Applier *applier, const TextLine &line, bool copied, bool added) {
    bool section = mayOpenSection(line.start[0]);
    bool change = !copied && !isCommentLine(line.start);
    if (!section && !change)
        return;
    char text[LINE_WORK_SIZE];
    firstCharactersOf(line.start, line.start + line.consumed, text);
    NodelistEntry entry;
    splitEntry(text, &entry);
    if (!added)
        followEntry(&applier->oldWalk, entry);
    if (added || copied)
        followEntry(&applier->newWalk, entry);
    if (change)
        noteChange(applier, added ? applier->newWalk : applier->oldWalk, entry, added, text);
}

// Follows the Zone, Region and Host lines of whole lines copied from the
// old list into the new one.
void followCopiedSections(Applier *applier, const char *from, const char *to) {
    const LineMarks marks = sectionLineMarks(false);
    bool lineStart = true;
    for (const char *p = from; (p = nextLineMark(p, to, lineStart, marks)) < to; ++p) {
        lineStart = false;
        if (sectionKindOfLine(p) == NODE_OTHER) // the line ends in "\n": no reading past it
            continue;
        char text[LINE_WORK_SIZE];
        firstCharactersOf(p, to, text);
        NodelistEntry entry;
        splitEntry(text, &entry);
        followEntry(&applier->oldWalk, entry);
        followEntry(&applier->newWalk, entry);
    }
}

// Writes whole lines as they stand in the old list into the made list,
// each ending in CR LF.
void writeWholeLines(Applier *applier, const char *from, const char *to) {
    if (!hasBareLineEnd(from, to)) {
        emit(applier, from, static_cast<std::size_t>(to - from));
        return;
    }
    while (from < to) {
        const char *lineEnd =
            static_cast<const char *>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
        std::size_t text = static_cast<std::size_t>(lineEnd - from);
        if (text > 0 && from[text - 1] == '\r')
            --text;
        emit(applier, from, text);
        emit(applier, "\r\n", 2);
        from = lineEnd + 1;
    }
}

// Copies up to count of the whole lines that the old list's buffer holds
// at once, after the first line. Returns how many it copied: 0 when the
// next line is to be read piece by piece.
int64_t copyWholeLines(Applier *applier, int64_t count) {
    const char *from, *to;
    if (applier->oldLines == 0 || applier->result->lines == 0 ||
        !wholeLinesAhead(applier->list, &from, &to))
        return 0;
    int64_t left = count;
    const char *end = afterLineEnds(from, to, &left);
    int64_t copied = count - left;
    followCopiedSections(applier, from, end);
    writeWholeLines(applier, from, end);
    passLinesTo(applier->list, end, LINE_PIECE_SIZE);
    applier->oldLines += copied;
    applier->result->lines += copied;
    return copied;
}

// Takes one whole line of the old list: copied into the made list or
// dropped. False at the list's end.
bool takeListLine(Applier *applier, bool copy) {
    TextLine line;
    bool first = true;
    while (findTextLine(applier->list, LINE_PIECE_SIZE, &line)) {
        if (first) {
            if (++applier->oldLines == 1 &&
                (line.length - (endsItsLine(line) ? 1 : 0) != applier->diffHeaderLength ||
                 std::memcmp(line.start, applier->diffHeader, applier->diffHeaderLength) != 0)) {
                damaged(applier, "its first line is not the list's");
                return false;
            }
            followLine(applier, line, copy, false);
        }
        if (copy)
            writePiece(applier, line, first);
        passTextLine(applier->list, line);
        if (endsItsLine(line) || line.endsText)
            return true;
        first = false;
    }
    return !first; // a last line without line end
}

// Takes one whole line of the diff and adds it to the made list. False at
// the diff's end.
bool addDiffLine(Applier *applier) {
    TextLine line;
    bool first = true;
    while (findTextLine(applier->diff, LINE_PIECE_SIZE, &line)) {
        if (first) {
            ++applier->diffLines;
            followLine(applier, line, false, true);
        }
        writePiece(applier, line, first);
        passTextLine(applier->diff, line);
        if (endsItsLine(line) || line.endsText)
            return true;
        first = false;
    }
    return !first;
}

enum CommandRead { COMMAND_READ, COMMAND_END, COMMAND_BAD };

// Reads the diff's next command: its letter and count.
CommandRead nextCommand(Applier *applier, char *letter, int64_t *count,
                        char (&text)[LINE_WORK_SIZE]) {
    std::size_t length = readTextLine(applier->diff, text, sizeof text);
    if (length == 0)
        return COMMAND_END;
    ++applier->diffLines;
    if (text[length - 1] == '\n')
        text[--length] = '\0';
    const char *p = text + 1;
    uint64_t value = 0;
    bool digits = false;
    for (; isAsciiDigit(*p); ++p, digits = true)
        value = value < UINT64_MAX / 10 ? value * 10 + static_cast<uint64_t>(*p - '0') : UINT64_MAX;
    bool known = text[0] == 'A' || text[0] == 'C' || text[0] == 'D';
    if (!known || !digits || static_cast<std::size_t>(p - text) != length)
        return COMMAND_BAD;
    *letter = text[0];
    *count = value > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value);
    return COMMAND_READ;
}

bool readDiffHeader(Applier *applier) {
    std::size_t length =
        readTextLine(applier->diff, applier->diffHeader, sizeof applier->diffHeader);
    if (length == 0)
        return damaged(applier, "it is empty");
    if (applier->diffHeader[length - 1] == '\n')
        applier->diffHeader[--length] = '\0';
    applier->diffHeaderLength = length;
    applier->diffLines = 1;
    return true;
}

bool runCommands(Applier *applier) {
    char letter;
    int64_t count;
    char text[LINE_WORK_SIZE];
    while (true) {
        int64_t line = applier->diffLines + 1;
        CommandRead read = nextCommand(applier, &letter, &count, text);
        if (read == COMMAND_END)
            return true;
        if (read == COMMAND_BAD)
            return damagedCommand(applier, text, line, "is no command");
        if (count == 0)
            return damagedCommand(applier, text, line, "has a count of 0");
        for (int64_t i = 0; i < count; ++i) {
            if (letter == 'C') {
                int64_t copied = copyWholeLines(applier, count - i);
                if (applier->result->writeFailed)
                    return false;
                if (copied > 0) {
                    i += copied - 1;
                    continue;
                }
            }
            bool taken =
                letter == 'A' ? addDiffLine(applier) : takeListLine(applier, letter == 'C');
            if (applier->result->damaged || applier->result->writeFailed)
                return false;
            if (!taken)
                return damagedCommand(applier, text, line,
                                      letter == 'A' ? "runs past the end of the diff"
                                                    : "runs past the end of the list");
        }
    }
}

// By address, an address's dropped entries before its added ones, each in
// the diff's order.
bool byAddress(const EntryChange &x, const EntryChange &y) {
    if (x.zone != y.zone)
        return x.zone < y.zone;
    if (x.net != y.net)
        return x.net < y.net;
    if (x.node != y.node)
        return x.node < y.node;
    if (x.added != y.added)
        return !x.added;
    return x.order < y.order;
}

} // namespace

bool applyNodediff(TextInput *list, TextInput *diff, const DiffOutput &output, DiffResult *result,
                   DiffChanges *changes) {
    static Applier applier;
    applier = Applier{};
    applier.list = list;
    applier.diff = diff;
    applier.output = &output;
    applier.result = result;
    applier.changes = changes;
    *result = DiffResult{};
    if (!readDiffHeader(&applier) || !runCommands(&applier))
        return false;
    TextLine left;
    if (findTextLine(list, LINE_PIECE_SIZE, &left))
        return damaged(&applier, "lines of the list are left after its last command");
    if (applier.oldLines == 0)
        return damaged(&applier, "it leaves the list untouched");
    if (result->lines == 0)
        return damaged(&applier, "it makes an empty list");
    emit(&applier, &kEndOfFileMark, 1);
    if (!flush(&applier))
        return false;
    result->computedCrc = applier.crc;
    result->crcStated = statedCrc(result->header, &result->statedCrc);
    return true;
}

void freeDiffChanges(DiffChanges *changes) {
    std::free(changes->items);
    changes->items = nullptr;
    changes->count = changes->capacity = 0;
}

ChangeCounts countChanges(DiffChanges *changes) {
    ChangeCounts counts = {0, 0, 0};
    std::sort(changes->items, changes->items + changes->count, byAddress);
    std::size_t i = 0;
    while (i < changes->count) {
        // One address: its dropped entries pair with its added ones.
        const EntryChange &first = changes->items[i];
        std::size_t end = i, dropped = 0;
        while (end < changes->count && changes->items[end].zone == first.zone &&
               changes->items[end].net == first.net && changes->items[end].node == first.node) {
            dropped += !changes->items[end].added;
            ++end;
        }
        std::size_t added = end - i - dropped;
        std::size_t paired = dropped < added ? dropped : added;
        counts.changed += static_cast<int64_t>(paired);
        counts.removed += static_cast<int64_t>(dropped - paired);
        counts.added += static_cast<int64_t>(added - paired);
        i = end;
    }
    return counts;
}
