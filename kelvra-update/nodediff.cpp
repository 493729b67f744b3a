#include "nodediff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "line_marks.h"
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
    COMMAND_KEPT = 40,      // the part of a command kept for its failure's words
};

// A D command whose lines are dropped as the A command after it adds its
// own, one of each in turn, so that an entry replaced in place is seen
// beside its replacement; any left are dropped before the next command.
struct PendingDrops {
    int64_t count;
    int64_t line; // the command's line in the diff
    char command[COMMAND_KEPT];
};

struct Applier {
    TextInput *list, *diff;
    const DiffOutput *output;
    DiffResult *result;
    const ChangeObserver *observer;
    NodelistWalk oldWalk, newWalk; // the Zone, Region and Host lines passed in each list
    int64_t oldLines, diffLines;
    char diffHeader[LINE_WORK_SIZE]; // the diff's first line, without its line end
    std::size_t diffHeaderLength;
    PendingDrops drops;
    ListCrc crc; // of the made list, as every reader will read it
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
    applier->result->bytes += static_cast<int64_t>(applier->used);
    applier->used = 0;
    return true;
}

void emit(Applier *applier, const char *bytes, std::size_t length) {
    followListCrc(&applier->crc, bytes, length);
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
// that has none. The made list's first line is its header: its first
// characters are kept, and the CRC it states is read from all of it.
void writePiece(Applier *applier, const TextLine &line, bool first) {
    bool ends = endsItsLine(line);
    std::size_t text = ends ? line.length - 1 : line.length;
    DiffResult *result = applier->result;
    if (result->lines == 0 && first) {
        std::size_t kept = text < sizeof result->header - 1 ? text : sizeof result->header - 1;
        std::memcpy(result->header, line.start, kept);
        result->header[kept] = '\0';
    }
    emit(applier, line.start, text);
    if (ends || line.endsText) {
        emit(applier, "\r\n", 2);
        ++result->lines;
    }
}

// Splits the entry of a line (or of a line's first piece) as it stands in
// the text, from its start to its "\n" or end: its first characters,
// without its line end and terminated, into text, then into entry.
void splitLineAt(const char *line, const char *end, char (&text)[LINE_WORK_SIZE],
                 NodelistEntry *entry) {
    const char *lineEnd =
        static_cast<const char *>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    std::size_t length = static_cast<std::size_t>((lineEnd ? lineEnd : end) - line);
    if (length > 0 && lineEnd && line[length - 1] == '\r')
        --length;
    if (length > sizeof text - 1)
        length = sizeof text - 1;
    std::memcpy(text, line, length);
    text[length] = '\0';
    splitEntry(text, entry);
}

void followEntry(NodelistWalk *walk, const NodelistEntry &entry) {
    if (entry.numbered)
        followSection(walk, entry.kind, entryNumber(entry));
}

bool walksAgree(const Applier &applier) {
    return applier.oldWalk.zone == applier.newWalk.zone &&
           applier.oldWalk.net == applier.newWalk.net;
}

void observe(const Applier &applier, const NodelistWalk &walk, const NodelistEntry &entry,
             bool added, const char *text) {
    if (!applier.observer || !entry.numbered)
        return;
    EntryChange change = {added,
                          walk.zone,
                          walk.net,
                          opensSection(entry.kind) ? 0 : entryNumber(entry),
                          entryShownHash(entry),
                          text};
    applier.observer->seen(applier.observer->context, change);
}

// Follows the first piece of a line dropped from the old list, or added
// to the new one: its section, and the entry it removes or adds.
void followChanged(Applier *applier, const TextLine &line, bool added) {
    if (isCommentLine(line.start))
        return;
    char text[LINE_WORK_SIZE];
    NodelistEntry entry;
    splitLineAt(line.start, line.start + line.consumed, text, &entry);
    NodelistWalk *walk = added ? &applier->newWalk : &applier->oldWalk;
    followEntry(walk, entry);
    observe(*applier, *walk, entry, added, text);
}

// Follows the first piece of a line copied from the old list into the new
// one. Where the two lists stand in different sections (a Host line
// renumbered before it), the entry's address changes: it is removed under
// the old one and added under the new one.
void followCopied(Applier *applier, const TextLine &line) {
    if ((!mayOpenSection(line.start[0]) && walksAgree(*applier)) || isCommentLine(line.start))
        return;
    char text[LINE_WORK_SIZE];
    NodelistEntry entry;
    splitLineAt(line.start, line.start + line.consumed, text, &entry);
    followEntry(&applier->oldWalk, entry);
    followEntry(&applier->newWalk, entry);
    if (walksAgree(*applier))
        return;
    observe(*applier, applier->oldWalk, entry, false, text);
    observe(*applier, applier->newWalk, entry, true, text);
}

// Follows the Zone, Region and Host lines of whole lines copied from the
// old list into the new one, where both stand in the same section (and so
// go on doing).
void followCopiedSections(Applier *applier, const char *from, const char *to) {
    const LineMarks marks = sectionLineMarks(false);
    bool lineStart = true;
    for (const char *p = from; (p = nextLineMark(p, to, lineStart, marks)) < to; ++p) {
        lineStart = false;
        if (sectionKindOfLine(p) == NODE_OTHER) // the line ends in "\n": no reading past it
            continue;
        char text[LINE_WORK_SIZE];
        NodelistEntry entry;
        splitLineAt(p, to, text, &entry);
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
// at once, after the first line, while both lists stand in the same
// section. Returns how many it copied: 0 when the next line is to be read
// piece by piece.
int64_t copyWholeLines(Applier *applier, int64_t count) {
    const char *from, *to;
    if (applier->oldLines == 0 || applier->result->lines == 0 || !walksAgree(*applier) ||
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

bool isListsFirstLine(const Applier &applier, const TextLine &line) {
    return line.length - (endsItsLine(line) ? 1 : 0) == applier.diffHeaderLength &&
           std::memcmp(line.start, applier.diffHeader, applier.diffHeaderLength) == 0;
}

// Takes one whole line of the old list: copied into the made list or
// dropped. False at the list's end.
bool takeListLine(Applier *applier, bool copy) {
    TextLine line;
    bool first = true;
    while (findTextLine(applier->list, LINE_PIECE_SIZE, &line)) {
        if (first) {
            if (++applier->oldLines == 1 && !isListsFirstLine(*applier, line))
                return damaged(applier, "its first line is not the list's");
            if (copy)
                followCopied(applier, line);
            else
                followChanged(applier, line, false);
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
            followChanged(applier, line, true);
        }
        writePiece(applier, line, first);
        passTextLine(applier->diff, line);
        if (endsItsLine(line) || line.endsText)
            return true;
        first = false;
    }
    return !first;
}

bool stopped(const Applier &applier) {
    return applier.result->damaged || applier.result->writeFailed;
}

// Drops one line of the pending D command.
bool dropOne(Applier *applier) {
    PendingDrops &drops = applier->drops;
    --drops.count;
    bool taken = takeListLine(applier, false);
    if (stopped(*applier))
        return false;
    if (!taken)
        return damagedCommand(applier, drops.command, drops.line, "runs past the end of the list");
    return true;
}

// Drops what the pending D command has left.
bool dropPending(Applier *applier) {
    while (applier->drops.count > 0) {
        if (!dropOne(applier))
            return false;
    }
    return true;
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
    return parseDiffCommand(text, length, letter, count) ? COMMAND_READ : COMMAND_BAD;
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

bool copyLines(Applier *applier, int64_t count, const char *command, int64_t line) {
    for (int64_t i = 0; i < count; ++i) {
        int64_t copied = copyWholeLines(applier, count - i);
        if (applier->result->writeFailed)
            return false;
        if (copied > 0) {
            i += copied - 1;
            continue;
        }
        bool taken = takeListLine(applier, true);
        if (stopped(*applier))
            return false;
        if (!taken)
            return damagedCommand(applier, command, line, "runs past the end of the list");
    }
    return true;
}

// Adds count lines of the diff, a pending drop before each.
bool addLines(Applier *applier, int64_t count, const char *command, int64_t line) {
    for (int64_t i = 0; i < count; ++i) {
        if (applier->drops.count > 0 && !dropOne(applier))
            return false;
        bool taken = addDiffLine(applier);
        if (stopped(*applier))
            return false;
        // The drops before this command fail first, as when each command
        // is carried out in turn.
        if (!taken)
            return dropPending(applier) &&
                   damagedCommand(applier, command, line, "runs past the end of the diff");
    }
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
            return dropPending(applier);
        if (read == COMMAND_BAD)
            return dropPending(applier) && damagedCommand(applier, text, line, "is no command");
        if (count == 0)
            return dropPending(applier) && damagedCommand(applier, text, line, "has a count of 0");
        if (letter != 'A' && !dropPending(applier))
            return false;
        if (letter == 'D') {
            PendingDrops &drops = applier->drops;
            drops.count = count;
            drops.line = line;
            joinTexts(drops.command, sizeof drops.command, text, "");
        } else if (letter == 'C' ? !copyLines(applier, count, text, line)
                                 : !addLines(applier, count, text, line)) {
            return false;
        }
    }
}

} // namespace

bool parseDiffCommand(const char *text, std::size_t length, char *letter, int64_t *count) {
    const char *p = text + 1;
    uint64_t value = 0;
    bool digits = false;
    for (; isAsciiDigit(*p); ++p, digits = true)
        value = value < UINT64_MAX / 10 ? value * 10 + static_cast<uint64_t>(*p - '0') : UINT64_MAX;
    bool known = text[0] == 'A' || text[0] == 'C' || text[0] == 'D';
    if (!known || !digits || static_cast<std::size_t>(p - text) != length)
        return false;
    *letter = text[0];
    *count = value > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value);
    return true;
}

bool applyNodediff(TextInput *list, TextInput *diff, const DiffOutput &output, DiffResult *result,
                   const ChangeObserver *observer) {
    static Applier applier;
    applier = Applier{};
    applier.list = list;
    applier.diff = diff;
    applier.output = &output;
    applier.result = result;
    applier.observer = observer;
    applier.crc.crLfAlone = true; // every line it writes ends in CR LF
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
    ListCrcResult crc = finishListCrc(applier.crc);
    result->crcStated = crc.stated;
    result->statedCrc = crc.statedCrc;
    result->computedCrc = crc.computedCrc;
    return true;
}
