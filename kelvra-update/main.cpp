// kelvra-update: keeps the nodelist current. Applies the weekly nodediffs of
// the nodelist's directory to the newest list, each list made verified by
// its own CRC before it takes its place, or checks every list's CRC.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "kelvra.h"
#include "list_check.h"
#include "list_update.h"
#include "product.h"
#include "program_options.h"
#include "standard_streams.h"
#include "terminal_output.h"
#include "update_settings.h"

namespace {

const ProgramOption kOptions[] = {
    kBaseOption,
    kQuietOption,
    {'n', OPTION_ALONE, "    -n                     Say what would be done, change nothing\n"},
    {'j', OPTION_ALONE,
     "    -j                     JSON Lines output, one object for each changed entry\n"},
    {'c', OPTION_ALONE,
     "    -c                     Check the CRC of every list instead of updating\n"},
    {'h', OPTION_ALONE, "    -h                     This help list\n"},
};

const ProgramOptions kProgram = {
    "kelvra-update",
    PRODUCT_VERSION,
    kOptions,
    sizeof kOptions / sizeof kOptions[0],
    " Usage: kelvra-update <options>\n"
    "\n"
    " where <options> are any combination of:\n"
    "\n",
    "\n"
    " The nodediffs (NODEDIFF.###, NODEDIFF.Z##, NODELIST.D## ...) beside the\n"
    " newest nodelist are applied to it in turn, each new list checked by its CRC.\n",
};

[[noreturn]] void usage(int status) {
    writeUsageText(kProgram, errorStream());
    std::exit(status);
}

} // namespace

int main(int argc, char *argv[]) {
    startProgram();

    int errors = 0;
    int option;
    while ((option = nextProgramOption(kProgram, argc, argv)) != -1) {
        switch (option) {
        case 'i': updateSettings.nodelistBase = REMOVEEXT(optarg); break;
        case 'q': NOISYMODE = 0; break;
        case 'n': updateSettings.dryRun = true; break;
        case 'j': updateSettings.json = true; break;
        case 'c': updateSettings.check = true; break;
        case 'h': usage(UPDATE_DONE);
        default: ++errors; break;
        }
    }
    if (errors || optind < argc)
        usage(UPDATE_USAGE);
    return finishStandardOutput(updateSettings.check ? runCheck() : runUpdate(), UPDATE_FAILED);
}
