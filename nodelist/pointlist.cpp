#include "pointlist.h"

#include <cstring>

#include "address_parser.h"
#include "failure_report.h"
#include "list_opening.h"
#include "text_scan.h"

namespace {

const char kBossKeyword[] = "Boss";
const char kPointKeyword[] = "Point";

// Names the line last read on standard error: "path:line: what (passed
// over)".
void nameLine(const Pointlist &list, const char *what) {
    reportLine("%s:%lld: %s (passed over)\n", list.path, static_cast<long long>(list.lineNumber),
               what);
}

// Reads the next line into list->line, counting it; the later pieces of a
// line longer than a read are passed over. False at the end.
bool readLine(Pointlist *list) {
    while (readTextLine(&list->input, list->line, sizeof list->line) > 0) {
        if (lastReadContinuedLine(&list->input))
            continue;
        ++list->lineNumber;
        return true;
    }
    return false;
}

// Cuts the blanks around text, in place; returns where it now begins.
char *trimmed(char *text) {
    while (isScanSpace(*text))
        ++text;
    std::size_t length = std::strlen(text);
    while (length > 0 && isScanSpace(text[length - 1]))
        text[--length] = '\0';
    return text;
}

// A Boss line opens the block of its system's points; one whose address
// cannot be read opens a block whose points are passed over with it.
void startBossBlock(Pointlist *list, NodelistEntry *entry) {
    list->inBossBlock = true;
    FtnAddress boss;
    list->systemKnown =
        readAddressSelection(trimmed(entry->number), &boss) && boss.level == ADDRESS_NODE;
    if (!list->systemKnown) {
        nameLine(*list, "Boss line whose address cannot be read");
        return;
    }
    list->zone = boss.zone;
    list->net = boss.net;
    list->node = boss.node;
}

// A system line (a Zone, Region, Host or Hub line, or a node line after a
// section began) ends a Boss block; the points of the 4D format that
// follow it are its own.
void followSystem(Pointlist *list, const NodelistEntry &entry, int32_t number) {
    list->inBossBlock = false;
    list->sectionPassed = list->sectionPassed || opensSection(entry.kind);
    followSection(&list->walk, entry.kind, number);
    list->systemKnown = list->walk.known;
    list->zone = list->walk.zone;
    list->net = list->walk.net;
    list->node = opensSection(entry.kind) ? 0 : number;
}

// Takes the line split into point->entry, numbered number, as a point of
// the system last read; false for none.
bool takePoint(Pointlist *list, PointEntry *point, int32_t number) {
    if (!list->systemKnown) {
        if (!list->inBossBlock) // a Boss line that cannot be read was named already
            nameLine(*list, "point line before any Boss line");
        return false;
    }
    if (number <= 0)
        return false;
    point->zone = list->zone;
    point->net = list->net;
    point->node = list->node;
    point->point = number;
    NodeKind kind = point->entry.kind;
    if (kind != NODE_PRIVATE && kind != NODE_HOLD && kind != NODE_DOWN)
        point->entry.kind = NODE_POINT;
    return true;
}

} // namespace

bool openPointlist(Pointlist *list, const char *path) {
    list->path = path;
    list->lineNumber = 0;
    list->walk = NodelistWalk{};
    list->sectionPassed = list->inBossBlock = list->systemKnown = false;
    return openNamedText(&list->input, &list->packed, path, list->displayName);
}

bool nextPoint(Pointlist *list, PointEntry *point) {
    NodelistEntry &entry = point->entry;
    while (readLine(list)) {
        if (isCommentLine(list->line))
            continue;
        splitEntry(list->line, &entry);
        if (equalsIgnoringCase(entry.keyword, kBossKeyword)) {
            startBossBlock(list, &entry);
            continue;
        }
        if (!entry.numbered)
            continue; // a blank line, or a keyword alone
        int32_t number = entryNumber(entry);
        bool pointLine = equalsIgnoringCase(entry.keyword, kPointKeyword);
        if (!pointLine && (opensSection(entry.kind) || entry.kind == NODE_HUB ||
                           (!list->inBossBlock && list->sectionPassed))) {
            followSystem(list, entry, number);
            continue;
        }
        if (takePoint(list, point, number))
            return true;
    }
    return false;
}

bool pointlistReadFailed(const Pointlist *list) {
    return list->input.error != 0;
}

int closePointlist(Pointlist *list) {
    return closeTextInput(&list->input);
}
