#include "nodelist_walk.h"

#include <cstring>

#include "kelvra.h"
#include "text_input.h"

void followSection(NodelistWalk *walk, NodeKind kind, int32_t number) {
    if (kind == NODE_ZONE) {
        walk->known = true;
        walk->zone = walk->net = number;
        if (walk->zones && number >= 0 && number < ZONE_NUMBERS)
            walk->zones->bits[number / 8] |= static_cast<unsigned char>(1u << (number % 8));
    } else if (kind == NODE_REGION || kind == NODE_HOST) {
        walk->net = number;
    }
}

LineMarks sectionLineMarks(bool zonesOnly) {
    LineMarks marks = {};
    const char *starts = zonesOnly ? "Z" : "ZRH";
    for (marks.startCount = 0; starts[marks.startCount]; ++marks.startCount)
        marks.starts[marks.startCount] = static_cast<unsigned char>(starts[marks.startCount]);
    // Zone, Region and Host go on with an o or an e; Hub lines do not.
    marks.seconds[0] = 'o';
    marks.seconds[1] = 'e';
    marks.secondCount = 2;
    return marks;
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
    LineMarks marks = sectionLineMarks(!walk->known);
    if (walk->known) {
        std::memcpy(marks.bytes, filter.marks.bytes, sizeof marks.bytes);
        marks.byteCount = filter.marks.byteCount;
        std::memcpy(marks.pair, filter.marks.pair, sizeof marks.pair);
        marks.pairCount = filter.marks.pairCount;
        marks.pairOffset = filter.marks.pairOffset;
    }
    const char *stop = to;
    bool lineStart = true, verified = false;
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
            // Only a line read in one piece is taken as it holds it: a later
            // piece of a longer one never matches.
            const void *lineEnd = std::memchr(stop, '\n', static_cast<std::size_t>(to - stop));
            verified = lineEnd && static_cast<const char *>(lineEnd) < stop + sizeof BUF - 2;
            break;
        }
    }
    if (walk->counting)
        walk->read += countLineStarts(from, stop, true, ';');
    passLinesTo(&session->input, stop, sizeof BUF);
    // The line the marks stopped at holds what the filter takes.
    if (verified)
        walk->verified = textInputOffset(&session->input);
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
        bool verified = walk->verified == textInputOffset(&session->input);
        if (!section &&
            (!walk->known ||
             (filter && !verified && !filter->takes(line.start, line.length, filter->context)))) {
            passTextLine(&session->input, line);
            if (filter && filter->marks.byteCount > 0)
                passToNextCandidate(session, walk, *filter);
            continue;
        }
        session->length = takeTextLine(&session->input, line, BUF);
        if (walk->throughPhone)
            splitEntryThroughPhone(BUF, &entry);
        else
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
