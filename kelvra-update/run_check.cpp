/*
 * Checks the CRC each found nodelist states against the one computed from its text, and turns the
 * outcomes into the run's status. runCheck scans the lists first, adding the other networks when
 * no base is set, then calls checkLists once per network stem, which passes readable lists to
 * checkList. Outcomes travel up as one Checked value per network and are gathered in two flags.
 * Both scans must stay alive until the last network is checked, as names and stems are read from
 * them.
 */
#include "run_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "failure_report.h"
#include "kelvra_private.h"
#include "list_crc_check.h"
#include "list_opening.h"
#include "networks.h"
#include "terminal_output.h"
#include "text_scan.h"
#include "update_run.h"

namespace {

const char kLfNote[] = " (lines ending in LF alone counted as CR LF)";

enum Checked { CHECK_HOLDS, CHECK_FAILS, CHECK_UNREAD };

// The list's name as the check line shows it: a packed list's with its member.
void shownName(const ListScan &scan, const FoundList &list, char (&name)[KELVRA_PATH_MAX]) {
    joinTexts(name, sizeof name, scan.directory, list.name);
    if (list.packed) {
        // Appends in place: the second join starts on the first one's terminator, with only the
        // space left after it as its limit.
        std::size_t length = std::strlen(name);
        joinTexts(name + length, sizeof name - length, " (", list.member, ")");
    }
}

Checked checkList(const ListScan &scan, const FoundList &list) {
    char name[KELVRA_PATH_MAX];
    shownName(scan, list, name);
    ListCrcResult crc;
    if (!checkListCrc(scan, list, &crc))
        return CHECK_UNREAD; // reported as it happened
    const char *note = crc.lfOnly ? kLfNote : "";
    // A list without a stated CRC has nothing to contradict, so it counts as holding.
    if (!crc.stated) {
        std::fprintf(resultStream(), "%s: states no CRC\n", name);
        return CHECK_HOLDS;
    }
    if (!crcFails(crc)) {
        std::fprintf(resultStream(), "%s: CRC %05u holds%s\n", name, crc.computedCrc, note);
        return CHECK_HOLDS;
    }
    writeCrcFails(resultStream(), name, crc, note);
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
        if (list.cause[0]) {
            reportLine("%s%s: %s\n", scan.directory, list.name, list.cause);
            checked = CHECK_UNREAD;
        } else {
            checked = checkList(scan, list);
        }
        // Unread outranks failing, and failing outranks holding: fails, unread, fails gives
        // unread.
        if (checked == CHECK_UNREAD || (checked == CHECK_FAILS && worst == CHECK_HOLDS))
            worst = checked;
    }
    return worst;
}

} // namespace

int runCheck(UpdateRun *run) {
    ListScan &scan = run->lists;
    NetworkLists &others = run->others;
    const char *base = run->settings.nodelistBase;
    const KelvraPrivate *library = kelvra_private();
    int error = library->scanLists(base, &scan);
    if (reportScanFailure(scan, error, base))
        return UPDATE_FAILED;
    // Without -i, every network's lists: the default base's, then the
    // others' in the order of their stems.
    if (!base)
        scanOtherNetworks(&others);
    if (scan.count == 0 && others.count == 0) {
        sayNoMatchingNodelist();
        library->freeScan(&scan);
        return UPDATE_NO_NODELIST;
    }
    bool fails = false, unread = false;
    // Round 0 is the scanned base, so others are read at i - 1: with two others, i runs 0 to 2.
    for (std::size_t i = 0; i <= others.count; ++i) {
        Checked checked = i == 0 ? checkLists(scan, scan.stem)
                                 : checkLists(others.scan, others.lists[i - 1].newest->stem);
        fails = fails || checked == CHECK_FAILS;
        unread = unread || checked == CHECK_UNREAD;
    }
    freeOtherNetworks(&others);
    library->freeScan(&scan);
    // One unread list decides the status even when another list's CRC fails.
    return unread ? UPDATE_FAILED : fails ? UPDATE_CRC_FAILS : UPDATE_DONE;
}
