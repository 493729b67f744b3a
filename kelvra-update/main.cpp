// kelvra-update: keeps the nodelists current. Applies the weekly nodediffs
// of every network of the directory to its newest list, each list made
// verified by its own CRC before it takes its place, or checks every list's
// CRC.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "failure_report.h"
#include "growing_array.h"
#include "kelvra.h"
#include "product.h"
#include "program_options.h"
#include "run_check.h"
#include "run_update.h"
#include "standard_streams.h"
#include "terminal_output.h"
#include "text_scan.h"
#include "update_run.h"

namespace {

// Turns the command line into the settings of one run and hands that run to the check or to the
// update. Each option is stored as it is read; a refused one is counted, not acted on, so that the
// rest are still read and their faults reported too. Rules that span several options are tested
// once all are in, since their order on the command line is free. No list is touched until the
// whole command line has passed.
enum { FIRST_INTAKE_CAPACITY = 4 };

// Each row with a letter here needs its case in main's switch; a letter without one lands in the
// default and counts as an error.
const ProgramOption kOptions[] = {
    kBaseOption,
    kQuietOption,
    {'n', OPTION_ALONE, "    -n                     Say what would be done, change nothing\n"},
    {'j', OPTION_ALONE,
     "    -j                     JSON Lines output, one object for each changed entry\n"},
    {'v', OPTION_ALONE,
     "    -v                     Each changed entry in words, one line for each\n"},
    {'d', OPTION_REQUIRED,
     "    -d <directory>         Take the week's lists and nodediffs from where they\n"
     "                           arrive too (a file area, the inbound)\n"},
    {'k', OPTION_REQUIRED,
     "    -k <count>             Keep the newest count lists of each network, remove\n"
     "                           the older ones and their nodediffs\n"},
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
    " newest nodelist of each network are applied to it in turn, each new list\n"
    " checked by its CRC.\n"
    "\n"
    " Exit status: 0 every network's newest list is current (with -c: every CRC\n"
    " holds), 1 with -c a CRC that fails, 2 a failure, 3 usage or no nodelist.\n",
};

// Never returns, which lets the 'h' case stand without a break. The text goes to the error stream
// for -h as well.
[[noreturn]] void usage(int status) {
    writeUsageText(kProgram, errorStream());
    std::exit(status);
}

// The -k count: a number of lists from 1, in digits alone. False, after a
// line that says so, for any other text.
bool keepOption(const char *argument, UpdateSettings *settings) {
    // "0" is all digits but below 1, so it is refused like "" or "3x".
    if (!*argument || !STRISNUMERIC(argument) || leadingDecimal(argument) < 1) {
        reportLine("Invalid count of lists to keep\n");
        return false;
    }
    // At least 1 here, so keepLists > 0 can later serve as the test that -k was given.
    settings->keepLists = leadingDecimal(argument);
    return true;
}

// Takes a -d directory into the settings.
void intakeOption(const char *directory, UpdateSettings *settings) {
    // Room comes first: the call is given the array's own pointer and may change it, so the
    // reference below is taken only afterwards.
    if (!roomForItem(&settings->intake, settings->intakeCount, &settings->intakeCapacity,
                     FIRST_INTAKE_CAPACITY))
        endOutOfMemory("kelvra-update", UPDATE_FAILED);
    IntakeDirectory &intake = settings->intake[settings->intakeCount++];
    intake.given = directory;
    std::size_t length = std::strlen(directory);
    // The length test keeps the index from falling before the start of an empty text. "in" becomes
    // "in/", while "in/" stays as it is.
    bool ended = length > 0 && directory[length - 1] == '/';
    if (!joinTexts(intake.path, sizeof intake.path, directory, ended ? "" : "/")) {
        errno = ENAMETOOLONG;
        reportFileError(directory);
        std::exit(UPDATE_FAILED);
    }
}

// Options that cannot go together, each said in a line.
int conflictingOptions(const UpdateSettings &settings) {
    int errors = 0;
    if (settings.words && settings.json) {
        reportLine("-v and -j cannot be given together\n");
        ++errors;
    }
    // Only these three are refused beside -c; -n and -j pass.
    if (settings.check && (settings.words || settings.keepLists > 0 || settings.intakeCount > 0)) {
        reportLine("-c checks alone: not with -v, -k or -d\n");
        ++errors;
    }
    return errors;
}

} // namespace

int main(int argc, char *argv[]) {
    startProgram();

    // Static storage is zeroed before main starts; conflictingOptions counts on options not given
    // reading as false or 0.
    static UpdateRun run;
    UpdateSettings &settings = run.settings;
    int errors = 0;
    int option;
    while ((option = nextProgramOption(kProgram, argc, argv)) != -1) {
        switch (option) {
        case 'i': settings.nodelistBase = REMOVEEXT(optarg); break;
        case 'q': NOISYMODE = 0; break;
        case 'n': settings.dryRun = true; break;
        case 'j': settings.json = true; break;
        case 'v': settings.words = true; break;
        // A refusal adds 1 and the loop goes on; the usage text follows after the last option.
        case 'k': errors += !keepOption(optarg, &settings); break;
        case 'd': intakeOption(optarg, &settings); break;
        case 'c': settings.check = true; break;
        case 'h': usage(UPDATE_DONE);
        default: ++errors; break;
        }
    }
    errors += conflictingOptions(settings);
    // Anything left after the options is an error too: the program takes no operands.
    if (errors || optind < argc)
        usage(UPDATE_USAGE);
    return finishStandardOutput(settings.check ? runCheck(&run) : runUpdate(&run), UPDATE_FAILED);
}
