// kelvra-binkd: the binkd node lines of every system with a binkp endpoint
// in the newest list of every network of the nodelist directory, for binkd
// to include.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "address_parser.h"
#include "export_settings.h"
#include "failure_report.h"
#include "growing_array.h"
#include "kelvra.h"
#include "network_domain.h"
#include "product.h"
#include "program_options.h"
#include "run_export.h"
#include "standard_streams.h"
#include "terminal_output.h"

namespace {

enum { FIRST_SELECTIONS = 8 };

const ProgramOption kOptions[] = {
    kBaseOption,
    {'o', OPTION_REQUIRED,
     "    -o <file>              Output file, replaced whole; stdout for - or none\n"},
    {'f', OPTION_REQUIRED,
     "    -f <domain>            Read that network's list even when its CRC fails\n"},
    {'q', OPTION_ALONE,
     "    -q                     Quiet: no status display, and nothing said when\n"
     "                           the -o file is left as it was\n"},
    {'h', OPTION_ALONE, "    -h                     This help list\n"},
};

const ProgramOptions kProgram = {
    "kelvra-binkd",
    PRODUCT_VERSION,
    kOptions,
    sizeof kOptions / sizeof kOptions[0],
    " Usage: kelvra-binkd <options> [address ...]\n"
    "\n"
    " where <options> are any combination of:\n"
    "\n",
    "\n"
    " and each address (zone, zone:net or zone:net/node, @domain to name a\n"
    " network) keeps the node lines to its systems; without one, every system.\n"
    "\n"
    " Exit status: 0 node lines written (or the -o file current), 1 no system\n"
    " matched, 2 a failure or a list passed over, 3 usage, no nodelist or an\n"
    " unknown domain.\n",
};

// The help goes to standard error for -h and for errors alike; only the exit status differs. As
// this never returns, the -h case in main needs no break.
[[noreturn]] void usage(int status) {
    writeUsageText(kProgram, errorStream());
    std::exit(status);
}

// Takes a -f domain into the settings; false, after a line, for a text that
// names no network.
bool waiveCrcOf(const char *domain) {
    if (!isNetworkDomain(domain)) {
        reportLine("%s: Invalid domain\n", domain);
        return false;
    }
    if (!roomForItem(&exportSettings.waived, exportSettings.waivedCount,
                     &exportSettings.waivedCapacity, FIRST_SELECTIONS)) {
        endOutOfMemory("kelvra-binkd", EXPORT_FAILED);
    }
    exportSettings.waived[exportSettings.waivedCount++] = domain;
    return true;
}

// Takes the address arguments into the settings; ends the program at one
// that is none.
void takeSelections(int count, char *arguments[]) {
    for (int i = 0; i < count; ++i) {
        FtnAddress selection;
        if (!readAddressSelection(arguments[i], &selection)) {
            reportLine("%s: Invalid address format\n", arguments[i]);
            std::exit(EXPORT_USAGE);
        }
        if (!roomForItem(&exportSettings.selections, exportSettings.selectionCount,
                         &exportSettings.selectionCapacity, FIRST_SELECTIONS)) {
            endOutOfMemory("kelvra-binkd", EXPORT_FAILED);
        }
        exportSettings.selections[exportSettings.selectionCount++] = selection;
    }
}

} // namespace

int main(int argc, char *argv[]) {
    startProgram();

    int errors = 0;
    int option;
    while ((option = nextProgramOption(kProgram, argc, argv)) != -1) {
        switch (option) {
        case 'i': exportSettings.nodelistBase = REMOVEEXT(optarg); break;
        // "-" is standard output, as for every Unix tool.
        case 'o':
            exportSettings.outputPath = std::strcmp(optarg, "-") == 0 ? nullptr : optarg;
            break;
        case 'f': errors += !waiveCrcOf(optarg); break;
        case 'q': NOISYMODE = 0; break;
        case 'h': usage(EXPORT_DONE);
        default: ++errors; break;
        }
    }
    if (errors)
        usage(EXPORT_USAGE);
    takeSelections(argc - optind, argv + optind);
    return finishStandardOutput(runExport(), EXPORT_FAILED);
}
