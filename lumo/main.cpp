// lumo: lists one net of the newest FidoNet nodelist.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "address_parser.h"
#include "banner.h"
#include "box_chars.h"
#include "exclusion.h"
#include "failure_report.h"
#include "kelvra.h"
#include "list_settings.h"
#include "product.h"
#include "program_options.h"
#include "run_list.h"
#include "run_status.h"
#include "seek_option.h"
#include "standard_streams.h"
#include "terminal_output.h"
#include "translation.h"

namespace {

// The -t entry covers both -tf and -tt: the f or t is the first character of the option's
// argument, so -tfabc arrives as option t with "fabc". The h entry carries no help text.
const ProgramOption kOptions[] = {
    kBaseOption,
    {'o', OPTION_REQUIRED, "    -o <output list>       Output destination, defaults to stdout\n"},
    {'f', OPTION_ALONE, "    -f                     Formatted output requested\n"},
    kQuietOption,
    {'t', OPTION_REQUIRED,
     "    -tf\"string\"            Translate characters from this string\n"
     "    -tt\"string\"            Translate characters to this string\n"},
    {'s', OPTION_REQUIRED, "    -s <seek %>            Seek a percentage of the file size\n"},
    {'x', OPTION_REQUIRED,
     "    -x <exclude string>    Exclude nodes, string is made up of any combination\n"
     "                           of the following:\n"
     "                                 d - down      h - hub\n"
     "                                 p - private   m - mail only\n"},
    kJsonOption,
    {'h', OPTION_ALONE, nullptr},
};

const ProgramOptions kProgram = {
    "lumo",
    PRODUCT_VERSION,
    kOptions,
    sizeof kOptions / sizeof kOptions[0],
    " Usage: lumo <options> <net>\n"
    "\n"
    " where <options> are any combination of:\n"
    "\n",
    "\n"
    " and <net> is either zone:net or just net\n",
};

// Ends the process, which is why the h case in main needs no break and why code after a call can
// rely on the options being good.
[[noreturn]] void usage(int status) {
    showBannerBox(boxGlyphsForLocale(), PRODUCT_LUMO);
    writeUsageText(kProgram, errorStream());
    std::exit(status);
}

// Returns false for an argument that starts with neither "f" nor "t".
bool setTranslation(const char *argument) {
    // The setting points into the argument itself, just past its letter; no copy is made. A
    // repeated -tf replaces the earlier string.
    if (argument[0] == 'f')
        listSettings.fromChars = argument + 1;
    else if (argument[0] == 't')
        listSettings.toChars = argument + 1;
    else
        return false;
    ++listSettings.translate;
    return true;
}

// Runs once parsing is over, since the two strings may come in either order. Without an accepted
// -t the table stays unbuilt.
void checkTranslation() {
    if (!listSettings.translate)
        return;
    // The count cannot stand in for this test: two -tf options make it 2 while toChars is still
    // NULL.
    if (!listSettings.fromChars || !listSettings.toChars) {
        reportLine("Must specify both from and to translate strings\n");
        std::exit(STATUS_BAD_TRANSLATION);
    }
    // The strings pair up by position, so "abc" with "xy" would leave c without a replacement;
    // that ends the run with status 2.
    if (std::strlen(listSettings.fromChars) != std::strlen(listSettings.toChars)) {
        reportLine("Translation strings must be the same length\n");
        std::exit(STATUS_BAD_TRANSLATION);
    }
    buildTranslation(listSettings.translation, listSettings.fromChars, listSettings.toChars);
}

} // namespace

int main(int argc, char *argv[]) {
    startProgram();

    int errors = 0;
    int option;
    while ((option = nextProgramOption(kProgram, argc, argv)) != -1) {
        switch (option) {
        case 'f': listSettings.formatted = true; break;
        case 'j': listSettings.json = true; break;
        case 'h': usage(STATUS_DONE);
        // REMOVEEXT cuts the argument in place, so "lists/nodelist.122" becomes "lists/nodelist",
        // a base that fits a list of any number.
        case 'i': listSettings.nodelistBase = REMOVEEXT(optarg); break;
        case 'o': listSettings.outputPath = optarg; break;
        case 'q': NOISYMODE = 0; break;
        case 's': listSettings.seekPercent = seekPercentOption(optarg); break;
        case 't':
            if (!setTranslation(optarg)) {
                std::fputs("Invalid translation option\n", resultStream());
                ++errors;
            }
            break;
        case 'x':
            // The letters before a bad one stay switched on, but the counted error ends in usage,
            // so no listing is made with half an exclusion.
            if (parseExcludeSpec(optarg)) {
                reportLine("Invalid exclude string: %s\n", optarg);
                ++errors;
            }
            break;
        default: ++errors; break;
        }
    }
    // Errors are counted rather than ended at once, so one run reports several bad options. The
    // net argument is required, and -j and -f exclude each other.
    if (errors || optind >= argc || (listSettings.json && listSettings.formatted))
        usage(STATUS_USAGE);
    checkTranslation();

    FtnAddress address;
    // Arguments after the net are not looked at.
    if (!readNetAddress(argv[optind], &address)) {
        std::fputs("Invalid zone:net format\n", resultStream());
        return STATUS_USAGE;
    }
    const BoxGlyphs &glyphs = boxGlyphsForLocale();
    // JSON for a script: standard error keeps quiet unless a person watches.
    bool script = listSettings.json && !isatty(STDOUT_FILENO);
    if (script)
        NOISYMODE = 0;
    else
        showBannerBox(glyphs, PRODUCT_LUMO);
    return runList(address, glyphs);
}
