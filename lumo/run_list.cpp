#include "run_list.h"

#include <cstdlib>

#include "exclusion.h"
#include "kelvra.h"
#include "list_settings.h"
#include "list_table.h"
#include "nodelist_file.h"
#include "nodelist_lines.h"
#include "output_result.h"
#include "run_status.h"
#include "section_hunt.h"
#include "text_output.h"
#include "text_scan.h"
#include "translation.h"

namespace {

int32_t systemCount;

FILE *openOutput() {
    if (!listSettings.outputPath)
        return stdout;
    FILE *out = createTextOutputFile(listSettings.outputPath);
    if (!out) {
        reportFileError(listSettings.outputPath);
        std::exit(STATUS_OUTPUT_FAILED);
    }
    return out;
}

// Without exclusions a raw line needs no record.
bool needsRecord() {
    return listSettings.formatted || listSettings.excludeDown || listSettings.excludeHub ||
           listSettings.excludeMailOnly || listSettings.excludePrivate;
}

} // namespace

void printNodeLine(char *line, FILE *out) {
    NodeLine *record = needsRecord() ? &parseNodeLine(line) : nullptr;
    if (record && isExcluded(*record))
        return;
    if (listSettings.formatted) {
        if (listSettings.translate)
            translateNodeLine(*record);
        printTableRow(out, *record);
    } else {
        if (listSettings.translate)
            translateChars(line, listSettings.fromChars, listSettings.toChars);
        std::fputs(line, out);
    }
    if (systemCount < INT32_MAX)
        ++systemCount;
}

void listNet(TextInput *nodelist, FILE *out, const char *name, int32_t zone, int32_t net) {
    if (NOISYMODE)
        std::fprintf(stderr, " >>> %s <<<", name);
    if (!huntSection("Zone", zone, nodelist, nullptr) ||
        !huntSection("Host", net, nodelist, "Zone"))
        return;
    if (listSettings.formatted)
        printListHeader(out, name, zone, net);
    else
        std::fputs("\n", out);
    printNodeLine(BUF, out);
    while (!std::ferror(out) && readTextLine(nodelist, BUF, sizeof BUF)) {
        if (isCommentLine(BUF))
            continue;
        if (endsNet(BUF))
            break;
        printNodeLine(BUF, out);
    }
    if (listSettings.formatted)
        printListFooter(out, systemCount);
}

int runList(const char *zone, const char *net) {
    static char path[KELVRA_PATH_MAX];
    static char displayName[KELVRA_PATH_MAX];
    static TextInput nodelist;
    locateNodelist(listSettings.nodelistBase, path);
    openNodelist(&nodelist, path);
    FILE *out = openOutput();
    makeDisplayName(path, displayName, sizeof displayName);
    if (listSettings.seekPercent != 0)
        seekNodelist(&nodelist, listSettings.seekPercent);
    listNet(&nodelist, out, displayName, leadingDecimal(zone), leadingDecimal(net));
    bool written =
        finishOutput(out, listSettings.outputPath ? listSettings.outputPath : "standard output");
    int closed = closeTextInput(&nodelist);
    if (!written)
        return STATUS_OUTPUT_FAILED;
    return closed == 0 ? STATUS_DONE : STATUS_CLOSE_FAILED;
}
