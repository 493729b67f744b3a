#include "list_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "failure_report.h"
#include "kelvra_private.h"
#include "line_marks.h"
#include "list_opening.h"
#include "networks.h"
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

// Reads the list's first line whole, however long, for the CRC it states.
bool readHeader(TextInput *text, StatedCrcScan *stated) {
    TextLine line;
    bool read = false;
    while (findTextLine(text, LINE_PIECE_SIZE, &line)) {
        read = true;
        bool ends = endsItsLine(line);
        scanStatedCrc(stated, line.start, ends ? line.length - 1 : line.length);
        passTextLine(text, line);
        if (ends || line.endsText)
            break;
    }
    return read;
}

Checked checkList(const ListScan &scan, const FoundList &list) {
    char name[KELVRA_PATH_MAX];
    shownName(scan, list, name);
    char path[KELVRA_PATH_MAX];
    if (!openListText(&listText, &listMember, scan, list, path))
        return CHECK_UNREAD;
    StatedCrcScan header = {};
    bool headed = readHeader(&listText, &header);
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
    uint16_t stated;
    const char *note = crc.lfOnly ? kLfNote : "";
    if (!headed || !scannedCrc(header, &stated)) {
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

// Checks every list of stem in scan, a line for each; the worst that one
// came to.
Checked checkLists(const ListScan &scan, const char *stem) {
    Checked worst = CHECK_HOLDS;
    for (std::size_t i = 0; i < scan.count; ++i) {
        const FoundList &list = scan.lists[i];
        if (!equalsIgnoringCase(list.stem, stem))
            continue;
        Checked checked = CHECK_HOLDS;
        if (list.empty) {
            std::fprintf(resultStream(), "%s%s: states no CRC\n", scan.directory, list.name);
        } else if (list.cause[0]) {
            std::fprintf(errorStream(), "%s%s: %s\n", scan.directory, list.name, list.cause);
            checked = CHECK_UNREAD;
        } else {
            checked = checkList(scan, list);
        }
        if (checked == CHECK_UNREAD || (checked == CHECK_FAILS && worst == CHECK_HOLDS))
            worst = checked;
    }
    return worst;
}

} // namespace

int runCheck() {
    static ListScan scan;
    static NetworkLists others;
    const KelvraPrivate *library = kelvra_private();
    int error = library->scanLists(updateSettings.nodelistBase, &scan);
    if (reportScanFailure(scan, error, updateSettings.nodelistBase))
        return UPDATE_FAILED;
    // Without -i, every network's lists: the default base's, then the
    // others' in the order of their stems.
    if (!updateSettings.nodelistBase)
        scanOtherNetworks(&others);
    if (scan.count == 0 && others.count == 0) {
        sayNoMatchingNodelist();
        library->freeScan(&scan);
        return UPDATE_NO_NODELIST;
    }
    bool fails = false, unread = false;
    for (std::size_t i = 0; i <= others.count; ++i) {
        Checked checked = i == 0 ? checkLists(scan, scan.stem)
                                 : checkLists(others.scan, others.lists[i - 1].newest->stem);
        fails = fails || checked == CHECK_FAILS;
        unread = unread || checked == CHECK_UNREAD;
    }
    freeOtherNetworks(&others);
    library->freeScan(&scan);
    return unread ? UPDATE_FAILED : fails ? UPDATE_CRC_FAILS : UPDATE_DONE;
}
