#include "list_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "failure_report.h"
#include "kelvra_private.h"
#include "line_marks.h"
#include "list_opening.h"
#include "nodelist_crc.h"
#include "nodelist_session.h"
#include "terminal_output.h"
#include "text_scan.h"
#include "update_settings.h"

namespace {

const char kLfNote[] = " (lines ending in LF alone counted as CR LF)";

enum { LINE_PIECE_SIZE = 4096 }; // a long line is folded in pieces of this size

TextInput listText;
PackedMember listMember;

enum Checked { CHECK_HOLDS, CHECK_FAILS, CHECK_UNREAD };

// The list's name as the check line shows it: a packed list's with its member.
void shownName(const ListScan &scan, const FoundList &list, char (&name)[KELVRA_PATH_MAX]) {
    joinTexts(name, sizeof name, scan.directory, list.name);
    if (list.packed) {
        std::size_t length = std::strlen(name);
        joinTexts(name + length, sizeof name - length, " (", list.member, ")");
    }
}

Checked checkList(const ListScan &scan, const FoundList &list) {
    char name[KELVRA_PATH_MAX];
    shownName(scan, list, name);
    char path[KELVRA_PATH_MAX];
    if (!openListText(&listText, &listMember, scan, list, path))
        return CHECK_UNREAD;
    char header[KELVRA_LINE_SIZE];
    std::size_t length = readTextLine(&listText, header, sizeof header);
    ListCrc crc = {};
    TextLine line;
    while (findTextLine(&listText, LINE_PIECE_SIZE, &line)) {
        foldListLine(&crc, line);
        passTextLine(&listText, line);
        // The whole lines the buffer holds, when they end in CR LF as the
        // CRC counts them, are folded in at once.
        const char *from, *to;
        if (wholeLinesAhead(&listText, &from, &to) && !hasBareLineEnd(from, to)) {
            foldListLines(&crc, from, static_cast<std::size_t>(to - from));
            passLinesTo(&listText, to, LINE_PIECE_SIZE);
        }
    }
    uint16_t computed = finishListCrc(&crc);
    bool failed = listText.error != 0;
    closeTextInput(&listText);
    if (failed)
        return CHECK_UNREAD; // reported as it happened
    if (length > 0 && header[length - 1] == '\n')
        header[length - 1] = '\0';
    uint16_t stated;
    const char *note = crc.lfOnly ? kLfNote : "";
    if (length == 0 || !statedCrc(header, &stated)) {
        std::fprintf(resultStream(), "%s: states no CRC\n", name);
        return CHECK_HOLDS;
    }
    if (stated == computed) {
        std::fprintf(resultStream(), "%s: CRC %05u holds%s\n", name, computed, note);
        return CHECK_HOLDS;
    }
    std::fprintf(resultStream(), "%s: CRC fails: stated %05u, computed %05u%s\n", name, stated,
                 computed, note);
    return CHECK_FAILS;
}

} // namespace

int runCheck() {
    static ListScan scan;
    const KelvraPrivate *library = kelvra_private();
    int error = library->scanLists(updateSettings.nodelistBase, &scan);
    if (reportScanFailure(scan, error, updateSettings.nodelistBase))
        return UPDATE_FAILED;
    if (!scan.matched || scan.count == 0) {
        sayNoMatchingNodelist();
        library->freeScan(&scan);
        return UPDATE_NOTHING;
    }
    bool fails = false, unread = false;
    for (std::size_t i = 0; i < scan.count; ++i) {
        const FoundList &list = scan.lists[i];
        if (list.empty) {
            std::fprintf(resultStream(), "%s%s: states no CRC\n", scan.directory, list.name);
            continue;
        }
        if (list.cause[0]) {
            std::fprintf(errorStream(), "%s%s: %s\n", scan.directory, list.name, list.cause);
            unread = true;
            continue;
        }
        Checked checked = checkList(scan, list);
        fails = fails || checked == CHECK_FAILS;
        unread = unread || checked == CHECK_UNREAD;
    }
    library->freeScan(&scan);
    return unread ? UPDATE_FAILED : fails ? UPDATE_NOTHING : UPDATE_DONE;
}
