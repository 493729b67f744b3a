#include "run_lookup.h"

#include "kelvra.h"
#include "lookup_settings.h"
#include "node_lookup.h"
#include "nodelist_file.h"
#include "output_result.h"
#include "run_status.h"
#include "text_scan.h"

int runLookup(const NodeAddress &address) {
    static char path[KELVRA_PATH_MAX];
    static char displayName[KELVRA_PATH_MAX];
    static TextInput nodelist;
    locateNodelist(lookupSettings.nodelistBase, path);
    openNodelist(&nodelist, path);
    makeDisplayName(path, displayName, sizeof displayName);
    if (lookupSettings.seekPercent != 0)
        seekNodelist(&nodelist, lookupSettings.seekPercent);
    lookupNode(&nodelist, displayName, leadingDecimal(address.zone), leadingDecimal(address.net),
               leadingDecimal(address.node));
    bool written = finishOutput(stdout, "standard output");
    int closed = closeTextInput(&nodelist);
    if (!written)
        return STATUS_REPORT_FAILED;
    return closed == 0 ? STATUS_DONE : STATUS_CLOSE_FAILED;
}
