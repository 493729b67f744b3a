/*
 * Runs an update from the lock to the exit status. The directory is scanned and locked, the week's
 * lists are taken in, and one Network record is filled for each network found; the records are
 * then updated in turn, old weeks are cleared, and a network that failed sets the status. The
 * records point into the scans that the run holds, so both scans are freed only after the records
 * are done with.
 */
#include "run_update.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "directory_lock.h"
#include "failure_report.h"
#include "kelvra_private.h"
#include "list_opening.h"
#include "network_domain.h"
#include "network_update.h"
#include "networks.h"
#include "old_weeks.h"
#include "placed_file.h"
#include "status_line.h"
#include "text_scan.h"
#include "update_run.h"
#include "week_intake.h"

namespace {

// Takes the lock on the directory of the base, then scans it: a run that
// had it before is done, and what it made is seen. False after a failure.
bool lockAndScan(UpdateRun *run) {
    const char *base = run->settings.nodelistBase;
    ListScan &lists = run->lists;
    const KelvraPrivate *library = kelvra_private();
    if (reportScanFailure(lists, library->scanLists(base, &lists), base))
        return false;
    // The first scan tells which directory to lock. Its name is copied out because freeScan comes
    // before the lock, while the name is still needed for the error line and for the stale files.
    char directory[KELVRA_PATH_MAX];
    joinTexts(directory, sizeof directory, lists.directory, "");
    library->freeScan(&lists);
    LockTaken taken = lockDirectory(directory, run->settings.dryRun, &run->lock);
    if (taken == LOCK_FAILED)
        reportFileError(directory[0] ? directory : ".");
    if (taken != LOCK_TAKEN)
        return false;
    if (!run->settings.dryRun)
        removeStalePlacedFiles(directory);
    return !reportScanFailure(lists, library->scanLists(base, &lists), base);
}

// Keeps pointers to scan and newest, not copies, so both must outlive the network; the stem alone
// is copied.
void setUpNetwork(Network *network, const ListScan &scan, const FoundList *newest,
                  const char *stem) {
    *network = Network{};
    network->home = scan.directory;
    network->lists = &scan;
    network->newest = newest;
    joinTexts(network->stem, sizeof network->stem, stem, "");
    domainOfStem(network->stem, network->domain);
}

// The default base's network first, when it has lists, then the others in
// the order of their stems.
std::size_t setUpNetworks(const UpdateRun &run, Network *networks, const FoundList *newest) {
    const ListScan &lists = run.lists;
    const NetworkLists &others = run.others;
    std::size_t count = 0;
    if (lists.count > 0) {
        setUpNetwork(&networks[count], lists, newest, newest ? newest->stem : lists.stem);
        networks[count++].base = run.settings.nodelistBase;
    }
    for (std::size_t i = 0; i < others.count; ++i) {
        setUpNetwork(&networks[count], others.scan, others.lists[i].newest,
                     others.lists[i].newest->stem);
        networks[count++].other = true;
    }
    return count;
}

int runNetworks(UpdateRun *run, Network *networks, std::size_t count) {
    run->withDomains = count > 1;
    startStatusLine();
    for (std::size_t i = 0; i < count; ++i) {
        Network &network = networks[i];
        if (network.other)
            reportPassedOver(run->others.scan, network.stem);
        runNetwork(run, &network);
    }
    // Waits until each network has been updated, and comes before the loop below, which frees the
    // records it reads.
    if (run->settings.keepLists > 0)
        clearOldWeeks(run->settings, networks, count);
    int status = UPDATE_DONE;
    for (std::size_t i = 0; i < count; ++i) {
        if (networks[i].failed)
            status = UPDATE_FAILED;
        freeNetwork(&networks[i]);
    }
    return status;
}

} // namespace

int runUpdate(UpdateRun *run) {
    if (!lockAndScan(run))
        return UPDATE_FAILED;
    const KelvraPrivate *library = kelvra_private();
    ListScan &lists = run->lists;
    if (!run->settings.nodelistBase)
        scanOtherNetworks(&run->others);
    bool taken = takeInLists(run);
    const FoundList *newest = library->newestList(&lists, nullptr);
    reportPassedOver(lists, lists.stem);
    // The same count that setUpNetworks fills: a default base with lists and two other networks
    // make 3.
    std::size_t wanted = (lists.count > 0 ? 1 : 0) + run->others.count;
    int status = UPDATE_NO_NODELIST;
    Network *networks =
        wanted ? static_cast<Network *>(std::calloc(wanted, sizeof(Network))) : nullptr;
    if (wanted == 0) {
        sayNoMatchingNodelist();
    } else if (!networks) {
        reportFileError("kelvra-update");
        status = UPDATE_FAILED;
    } else {
        status = runNetworks(run, networks, setUpNetworks(*run, networks, newest));
    }
    // A failed intake does not keep the networks from being updated; it only turns the status into
    // UPDATE_FAILED here, even when that was UPDATE_NO_NODELIST.
    if (!taken)
        status = UPDATE_FAILED;
    std::free(networks);
    freeOtherNetworks(&run->others);
    library->freeScan(&lists);
    return status;
}
