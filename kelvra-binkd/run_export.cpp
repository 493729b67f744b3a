#include "run_export.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

#include "binkd_lines.h"
#include "directory_lists.h"
#include "export_settings.h"
#include "failure_report.h"
#include "growing_array.h"
#include "list_crc_check.h"
#include "list_opening.h"
#include "list_ranking.h"
#include "listed_address.h"
#include "network_domain.h"
#include "networks.h"
#include "node_address.h"
#include "node_hosts.h"
#include "node_table.h"
#include "nodelist_session.h"
#include "nodelist_walk.h"
#include "notice_lines.h"
#include "replaced_file.h"
#include "result_output.h"
#include "status_line.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

enum {
    COUNT_TEXT_SIZE = 24, // a 64-bit count
    FIRST_LISTS = 8,
};

// Entries read between two updates of the in-place count.
const int64_t kCountStep = 4096;

const char kFidonet[] = "fidonet";

// A network's list that was read.
struct ExportedList {
    char name[KELVRA_PATH_MAX]; // its file, the directory part as the base gives it
    char domain[DOMAIN_SIZE];
    bool binkpNetNamed;   // FidoNet's own list: binkp.net names its systems, so "*" finds them
    bool zoneKnown;       // a zone that binkd's domain line takes was listed
    int32_t lowestZone;   // the lowest such
    std::size_t systems;  // the node lines written for it
    std::size_t hostless; // its systems left out for want of a host
};

struct Export {
    NodeTable table;
    ExportedList *lists; // FidoNet's and every other network's that was read
    std::size_t listCount, listCapacity;
    ListedSections sections; // of the list being read
    NoticeLines notices;
    bool failed;     // a list could not be read whole, or memory ran out
    bool passedOver; // a list of a network read was passed over: an older one stands in
};

bool selectsNetwork(const char *domain) {
    for (std::size_t i = 0; i < exportSettings.selectionCount; ++i) {
        if (selectsNetwork(exportSettings.selections[i], domain))
            return true;
    }
    return exportSettings.selectionCount == 0;
}

bool selectsNode(const char *domain, const AddressedEntry &found) {
    for (std::size_t i = 0; i < exportSettings.selectionCount; ++i) {
        if (selectsNode(exportSettings.selections[i], domain, found.zone, found.net, found.node))
            return true;
    }
    return exportSettings.selectionCount == 0;
}

void showCount(std::size_t count, ConsolePosition *position) {
    char shown[COUNT_TEXT_SIZE];
    int length = std::snprintf(shown, sizeof shown, "%zu", count);
    showInPlace(shown, static_cast<std::size_t>(length), position);
}

// Says that the system zone:net/node of domain's network is left out, and
// why.
void sayLeftOut(NoticeLines *notices, int32_t zone, int32_t net, int32_t node, const char *domain,
                const char *why) {
    char address[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    formatAddress(address, zone, net, node, domain);
    sayNotice(notices, "%s: %s (left out)\n", address, why);
}

// Says which hosts and flags of found's entry its node line leaves out.
void sayHostsLeftOut(NoticeLines *notices, const AddressedEntry &found, const char *domain,
                     const HostsLeftOut &leftOut) {
    char address[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    formatAddress(address, found.zone, found.net, found.node, domain);
    if (!leftOut.cutFlag.empty()) {
        // Its name alone, which is IBN, INA or IP or the start of one: what
        // follows may hold any byte.
        std::string_view name = leftOut.cutFlag.substr(0, leftOut.cutFlag.find(':'));
        sayNotice(notices,
                  "%s: its last flag (%.*s) is cut by the line's 255 characters (flag left out)\n",
                  address, static_cast<int>(name.size()), name.data());
    }
    std::string_view refused(leftOut.refused.text, leftOut.refused.length);
    while (!refused.empty()) {
        std::size_t end = std::min(refused.find(';'), refused.size());
        sayNotice(notices, "%s: %.*s names no remote system (host left out)\n", address,
                  static_cast<int>(end), refused.data());
        refused.remove_prefix(std::min(end + 1, refused.size()));
    }
}

// Ends the program, as for the nodelist read, when the -o file is any list
// or nodediff of the directory (scan, the base's): the node lines must not
// take the place of last week's list or of a nodediff still to apply.
void refuseListsAsOutput(const ListScan &scan, const ListScan *networks) {
    const char *name = exportSettings.outputPath;
    if (name && isListOfDirectory(name, scan, networks)) {
        reportLine("%s: input file is output file\n", name);
        std::exit(EXPORT_USAGE);
    }
}

// Ends the program, as for any output, when the results would go into the
// nodelist read.
void refuseListAsOutput(const NodelistSession *session) {
    const char *name = exportSettings.outputPath;
    if (!name) {
        refuseNodelistAsOutput(session, STDOUT_FILENO, "standard output");
        return;
    }
    refuseNodelistAsOutputFile(session, name);
}

// Keeps the system of found, when it is selected and has a binkp endpoint
// (a system left without a host is kept too, to be counted), and says what
// its line leaves out.
void takeEntry(Export *run, const ExportedList &list, const AddressedEntry &found) {
    NodeKind kind = found.entry.kind;
    // Down and Hold systems are not to be called.
    if (kind == NODE_DOWN || kind == NODE_HOLD || !selectsNode(list.domain, found))
        return;
    static NodeHosts hosts;
    static HostsLeftOut leftOut;
    bool endpoint = makeNodeHosts(found.entry, list.binkpNetNamed, &hosts, &leftOut);
    if (!endpoint && leftOut.cutFlag.empty())
        return;
    static char address[LISTED_ADDRESS_SIZE];
    if (!binkdAddresses(run->sections, found, list.domain, address)) {
        sayNotice(&run->notices, "%s: no address binkd reads (left out)\n", address);
        return;
    }
    sayHostsLeftOut(&run->notices, found, list.domain, leftOut);
    if (endpoint &&
        !addNodeRecord(&run->table, run->listCount - 1, found.zone, found.net, found.node, hosts)) {
        reportNoMemory(list.name);
        run->failed = true;
    }
}

enum ListRead {
    LIST_READ,      // read whole, its CRC holds (or states none, or is waived)
    LIST_LEFT_OUT,  // its network is none binkd can take: nothing read
    LIST_CRC_FAILS, // said; nothing of it kept
    LIST_UNREAD,    // said; the run has failed
};

bool crcWaived(const char *domain) {
    for (std::size_t i = 0; i < exportSettings.waivedCount; ++i) {
        if (equalsIgnoringCase(exportSettings.waived[i], domain))
            return true;
    }
    return false;
}

// The network of session's list, when binkd can take it and no list read
// before has it; else a line that says why, and false.
bool takesNetwork(Export *run, const NodelistSession *session) {
    if (!isBinkdDomain(session->domain)) {
        sayNotice(&run->notices, "%s: its domain \"%s\" is none that binkd reads (left out)\n",
                  session->path, session->domain);
        return false;
    }
    // Two lists of one domain (FIDONET.233 beside NODELIST.352) would give
    // binkd two lines for one node: the first list read keeps it.
    for (std::size_t i = 0; i < run->listCount; ++i) {
        if (std::strcmp(run->lists[i].domain, session->domain) != 0)
            continue;
        sayNotice(&run->notices, "%s: its domain \"%s\" is that of %s (left out)\n", session->path,
                  session->domain, run->lists[i].name);
        return false;
    }
    return true;
}

// Reads the systems of the session's list, following its CRC, and closes
// it. A list whose CRC fails leaves nothing behind.
ListRead readList(Export *run, NodelistSession *session) {
    refuseListAsOutput(session);
    if (!takesNetwork(run, session)) {
        closeNodelist(session);
        return LIST_LEFT_OUT;
    }
    if (!roomForItem(&run->lists, run->listCount, &run->listCapacity, FIRST_LISTS)) {
        reportNoMemory(session->path);
        run->failed = true;
        closeNodelist(session);
        return LIST_UNREAD;
    }
    ListCrc crc = {};
    followTextInput(&session->input, listCrcFollower(&crc));
    ExportedList &list = run->lists[run->listCount++];
    list = ExportedList{};
    // A path and a domain, each within its size.
    joinTexts(list.name, sizeof list.name, session->path, "");
    joinTexts(list.domain, sizeof list.domain, session->domain, "");
    list.binkpNetNamed = equalsIgnoringCase(session->stem, stemOfDomain(kFidonet));
    startListedSections(&run->sections);
    startRun(session, 0);
    statusNodelistName(session->displayName);
    statusText("  Binkp systems: ");
    ConsolePosition position;
    rememberStatusPosition(&position);

    NodelistWalk walk = startWalk(session);
    walk.counting = displayShown();
    static AddressedEntry found;
    int64_t shown = 0;
    std::size_t before = run->table.count, textBefore = run->table.textUsed;
    while (!run->failed && nextEntry(session, &walk, &found)) {
        followListedSections(&run->sections, found);
        // The lowest zone that binkd's domain line takes: 1 and up.
        if (run->sections.zoneFits && found.zone >= 1 &&
            (!list.zoneKnown || found.zone < list.lowestZone)) {
            list.lowestZone = found.zone;
            list.zoneKnown = true;
        }
        takeEntry(run, list, found);
        if (walk.read - shown >= kCountStep) {
            shown = walk.read;
            showCount(run->table.count - before, &position);
        }
    }
    showCount(run->table.count - before, &position);
    bool unread = run->failed || nodelistReadFailed(session);
    unread = closeNodelist(session) != 0 || unread;
    if (unread) {
        run->failed = true;
        return LIST_UNREAD;
    }
    ListCrcResult check = finishListCrc(crc);
    if (!crcFails(check) || crcWaived(session->domain))
        return LIST_READ;
    run->table.count = before;
    run->table.textUsed = textBefore;
    --run->listCount;
    reportCrcFails(session->path, check, " (passed over)");
    return LIST_CRC_FAILS;
}

// Reads the newest list of stem in scan that holds its CRC (newest, as
// newestList chose it; NULL: the base alone, as no list was found under
// another name), each newer one that fails passed over.
void readNetwork(Export *run, NodelistSession *session, const ListScan &scan, const char *stem,
                 const FoundList *newest) {
    if (!newest) {
        openFoundList(session, scan, nullptr);
        readList(run, session);
        return;
    }
    static RankedLists ranked;
    if (!rankLists(scan, stem, &ranked)) {
        reportNoMemory("kelvra-binkd");
        run->failed = true;
        return;
    }
    for (std::size_t i = 0; i < ranked.count && !run->failed; ++i) {
        openFoundList(session, scan, &scan.lists[ranked.lists[i]]);
        if (readList(run, session) != LIST_CRC_FAILS)
            break;
        run->passedOver = true;
    }
    freeRankedLists(&ranked);
}

// Ends the program when an address names a domain that no list has:
// fidonet's is domain's when the directory has FidoNet's lists.
void checkSelectedDomains(const char *fidonet, const NetworkLists &networks) {
    for (std::size_t i = 0; i < exportSettings.selectionCount; ++i) {
        const char *domain = exportSettings.selections[i].domain;
        bool known = !domain[0] || (fidonet && equalsIgnoringCase(domain, fidonet));
        for (std::size_t n = 0; n < networks.count && !known; ++n) {
            char other[DOMAIN_SIZE];
            domainOfStem(networks.lists[n].newest->stem, other);
            known = equalsIgnoringCase(domain, other);
        }
        if (!known) {
            reportLine("No matching nodelist found for @%s\n", domain);
            std::exit(EXPORT_USAGE);
        }
    }
}

// Reads the list of every network selected: -i's base alone, or FidoNet's
// and each other network's of the directory, in the order of their stems.
// Ends the program when there is none, or when an address names a domain
// that no list has.
void readLists(Export *run) {
    static NodelistSession session;
    static ListScan scan;
    static NetworkLists networks;
    const char *base = exportSettings.nodelistBase;
    int error = kelvra_private()->scanLists(base, &scan);
    if (reportScanFailure(scan, error, base))
        std::exit(EXPORT_FAILED);
    if (!base)
        scanOtherNetworks(&networks);
    refuseListsAsOutput(scan, base ? nullptr : &networks.scan);
    const FoundList *newest = kelvra_private()->newestList(&scan, nullptr);
    bool fidonetPassedOver = reportPassedOver(scan, scan.stem);
    ListOpening opening = openingOf(scan, newest);
    if (opening != LIST_OPENED && networks.count == 0)
        endForMissingList(opening);
    char fidonet[DOMAIN_SIZE];
    domainOfStem(newest ? newest->stem : scan.stem, fidonet);
    checkSelectedDomains(opening == LIST_OPENED ? fidonet : nullptr, networks);
    if (opening == LIST_OPENED && selectsNetwork(fidonet)) {
        run->passedOver = fidonetPassedOver;
        readNetwork(run, &session, scan, scan.stem, newest);
    }
    for (std::size_t i = 0; i < networks.count && !run->failed; ++i) {
        const char *stem = networks.lists[i].newest->stem;
        char domain[DOMAIN_SIZE];
        domainOfStem(stem, domain);
        if (!selectsNetwork(domain))
            continue;
        run->passedOver = reportPassedOver(networks.scan, stem) || run->passedOver;
        readNetwork(run, &session, networks.scan, stem, networks.lists[i].newest);
    }
    freeOtherNetworks(&networks);
    kelvra_private()->freeScan(&scan);
}

// A system left without a host gets no line: it is counted.
bool isHostless(const NodeRecord &record) {
    return record.hostsLength == 0 && !record.tooLong;
}

// The node line of record; false when binkd could not read it.
bool recordLine(const Export &run, const NodeRecord &record, char (&line)[NODE_LINE_SIZE],
                std::size_t *length) {
    return makeNodeLine(line, length, record.zone, record.net, record.node,
                        run.lists[record.network].domain, recordHosts(run.table, record),
                        record.hostsLength, record.tooLong);
}

// Counts each list's node lines and its systems without a host, and says
// which systems are left out for a line too long; returns how many lines
// there are.
std::size_t countLines(Export *run) {
    static char line[NODE_LINE_SIZE];
    std::size_t length, lines = 0;
    for (std::size_t i = 0; i < run->table.count; ++i) {
        const NodeRecord &record = run->table.records[i];
        ExportedList &list = run->lists[record.network];
        if (record.repeated)
            continue;
        if (isHostless(record)) {
            ++list.hostless;
            continue;
        }
        if (!recordLine(*run, record, line, &length)) {
            sayLeftOut(&run->notices, record.zone, record.net, record.node, list.domain,
                       "its node line would be longer than binkd reads, 1024 characters");
            continue;
        }
        ++list.systems;
        ++lines;
    }
    return lines;
}

void writeLines(const Export &run, FILE *out) {
    for (std::size_t i = 0; i < run.listCount; ++i) {
        const ExportedList &list = run.lists[i];
        writeListComments(out, list.name, list.domain, list.systems, list.hostless,
                          list.zoneKnown ? list.lowestZone : 1);
    }
    static char line[NODE_LINE_SIZE];
    std::size_t length;
    for (std::size_t i = 0; i < run.table.count; ++i) {
        const NodeRecord &record = run.table.records[i];
        if (record.repeated || isHostless(record) || !recordLine(run, record, line, &length))
            continue;
        line[length++] = '\n';
        std::fwrite(line, 1, length, out);
    }
}

// Standard output is flushed, and a failed write reported, as the program
// ends.
int writeToStandardOutput(const Export &run) {
    ResultOutput output = standardResultOutput();
    bufferResultOutput(&output);
    writeLines(run, output.stream);
    return EXPORT_DONE;
}

// Replaces the -o file; the lines held are said with a file written, and
// under -q nothing at all with a file left as it was.
int writeToFile(Export *run, std::size_t lines) {
    static ReplacedFile file;
    if (!startReplacedFile(&file, exportSettings.outputPath))
        return EXPORT_FAILED;
    ResultOutput output = fileResultOutput(file.stream, exportSettings.outputPath);
    bufferResultOutput(&output);
    writeLines(*run, file.stream);
    ReplaceOutcome outcome = finishReplacedFile(&file);
    if (outcome == FILE_FAILED)
        return EXPORT_FAILED;
    if (outcome == FILE_UNCHANGED && !NOISYMODE)
        return EXPORT_DONE;
    releaseNotices(&run->notices);
    reportLine("%s: %zu %s, %s\n", exportSettings.outputPath, lines,
               lines == 1 ? "system" : "systems",
               outcome == FILE_UNCHANGED ? "unchanged: left as it was" : "written");
    return EXPORT_DONE;
}

} // namespace

int runExport() {
    static Export run;
    run.notices.holding = !NOISYMODE && exportSettings.outputPath;
    readLists(&run);
    if (displayShown())
        startOwnLine();
    if (!run.failed && !joinRepeatedNodes(&run.table)) {
        reportNoMemory("kelvra-binkd");
        run.failed = true;
    }
    if (run.failed) {
        dropNotices(&run.notices);
        return EXPORT_FAILED;
    }
    std::size_t lines = countLines(&run);
    int status = EXPORT_NONE;
    if (run.passedOver && exportSettings.outputPath)
        // The mailer's file keeps what the newest lists gave it, not what an
        // older one would.
        reportLine("%s: a list was passed over, left as it was\n", exportSettings.outputPath);
    else if (lines == 0 && exportSettings.outputPath)
        reportLine("%s: no system matched, left as it was\n", exportSettings.outputPath);
    else if (lines > 0)
        status = exportSettings.outputPath ? writeToFile(&run, lines) : writeToStandardOutput(run);
    dropNotices(&run.notices);
    freeNodeTable(&run.table);
    std::free(run.lists);
    return run.passedOver ? EXPORT_FAILED : status;
}
