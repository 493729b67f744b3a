// pinta: looks up one node of the newest FidoNet nodelist (or, with -p, a
// point of a pointlist).
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "address_parser.h"
#include "banner.h"
#include "box_chars.h"
#include "country_list.h"
#include "kelvra.h"
#include "lookup_settings.h"
#include "name_search.h"
#include "pointlists.h"
#include "product.h"
#include "program_options.h"
#include "run_lookup.h"
#include "run_status.h"
#include "seek_option.h"
#include "standard_streams.h"
#include "terminal_output.h"

namespace {

// A letter added here needs its own case in main's switch: without one it falls to default, counts
// as an error and ends the run with the usage text.
const ProgramOption kOptions[] = {
    kBaseOption,
    {'h', OPTION_ALONE, "    -h                     This help list\n"},
    {'s', OPTION_REQUIRED, "    -s <seek %>            Seek a percentage of the file size\n"},
    kQuietOption,
    {'c', OPTION_ATTACHED,
     "    -c[country list]       Display country name - if no country list is\n"
     "                           specified, country.lst is assumed to be in the\n"
     "                           current directory.  If the list file IS specified\n"
     "                           then no space can be between -c and the filename\n"},
    {'n', OPTION_REQUIRED,
     "    -n <text>              Find systems whose name, location or sysop holds text\n"},
    {'p', OPTION_REQUIRED,
     "    -p <pointlist>         Read the points of a pointlist too (may be repeated)\n"},
    kJsonOption,
};

const ProgramOptions kProgram = {
    "pinta",
    PRODUCT_VERSION,
    kOptions,
    sizeof kOptions / sizeof kOptions[0],
    " Usage: pinta <options> <node>\n"
    "\n"
    " where <options> are any combination of:\n"
    "\n",
    "\n"
    " and <node> is either zone:net/node or just net/node\n"
    " (with -p, zone:net/node.point is a point)\n",
};

// After -h the usage ends with the text; after errors one more line end follows.
[[noreturn]] void usage(int status, const char *trailer) {
    showBannerBox(boxGlyphsForLocale(), PRODUCT_PINTA);
    writeUsageText(kProgram, errorStream());
    std::fputs(trailer, errorStream());
    std::exit(status);
}

} // namespace

// The options only fill lookupSettings; nothing is opened until all of them are read and the
// operand is checked. The country list and the pointlists then come before the search or lookup
// that uses them.
int main(int argc, char *argv[]) {
    startProgram();
    // Without a buffer each result is written at once and keeps its order with what goes to the
    // error stream. runNameSearch, which may write many lines, sets up its own buffering later.
    std::setvbuf(resultStream(), nullptr, _IONBF, 0);

    int errors = 0;
    int option;
    while ((option = nextProgramOption(kProgram, argc, argv)) != -1) {
        switch (option) {
        // usage does not return, so control cannot run on into the next case.
        case 'h': usage(STATUS_DONE, "");
        case 'i': lookupSettings.nodelistBase = REMOVEEXT(optarg); break;
        case 'q': NOISYMODE = 0; break;
        case 's': lookupSettings.seekPercent = seekPercentOption(optarg); break;
        // The flag is kept apart from the file name because -c may come without one: later code
        // tests countryEnabled, not countryFile, to see whether countries are wanted.
        case 'c':
            lookupSettings.countryEnabled = true;
            lookupSettings.countryFile = optarg;
            break;
        case 'n': lookupSettings.searchText = optarg; break;
        // The order of repeated -p options matters: the lists are read in that order, and a point
        // lookup reports the first listing it meets.
        case 'p': addPointlist(optarg); break;
        case 'j': lookupSettings.json = true; break;
        default: ++errors; break;
        }
    }
    bool search = lookupSettings.searchText != nullptr;
    // With -n there must be no operand, without it at least one. For "-n hub 2:5/1" an operand is
    // left, so the comparison is false != true and the usage follows; for "-n hub" it is true !=
    // true and the search goes on.
    if (errors || (optind >= argc) != search)
        usage(STATUS_USAGE, "\n");

    // Stays all zero under -n, where no address is read and runLookup is not called.
    FtnAddress address = {};
    // With -p a point part must be a point's number.
    if (!search &&
        (!readNodeAddress(argv[optind], &address) || (pointlistsNamed() && address.unreadPoint))) {
        std::fputs("Invalid address format\n", resultStream());
        return STATUS_USAGE;
    }
    // JSON for a script: standard error keeps quiet unless a person watches.
    if (lookupSettings.json && !isatty(STDOUT_FILENO))
        NOISYMODE = 0;
    else
        showBannerBox(boxGlyphsForLocale(), PRODUCT_PINTA);
    if (lookupSettings.countryEnabled)
        loadCountryList(lookupSettings.countryFile);
    // Must come before the search or lookup, since it ends the program when a pointlist cannot be
    // opened: no result has been written by then.
    checkPointlists();
    return search ? runNameSearch(lookupSettings.searchText) : runLookup(address);
}
