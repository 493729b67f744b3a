// kelvra-history: the nodelist's memory. Every weekly list of every
// network kept in one SQLite file, and asked what changed, when and who.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "failure_report.h"
#include "growing_array.h"
#include "history_answers.h"
#include "history_date.h"
#include "history_selection.h"
#include "history_settings.h"
#include "kelvra.h"
#include "list_gathering.h"
#include "product.h"
#include "program_options.h"
#include "standard_streams.h"
#include "terminal_output.h"

namespace {

enum { FIRST_SELECTIONS = 8 };

constexpr ProgramOption kStoreOption = {
    'd', OPTION_REQUIRED,
    "    -d <file>              The store, kelvra-history.sqlite by default\n"};
constexpr ProgramOption kHelpOption = {'h', OPTION_ALONE,
                                       "    -h                     This help list\n"};

// The letter f stands alone here but takes a date in kChangesOptions, so readOptions has to look
// at the verb before it touches optarg.
const ProgramOption kAddOptions[] = {
    kStoreOption,
    kQuietOption,
    {'f', OPTION_ALONE, "    -f                     Take a list whose CRC fails all the same\n"},
    kHelpOption,
};
const ProgramOption kJsonOptions[] = {kStoreOption, kJsonOption, kHelpOption};
const ProgramOption kChangesOptions[] = {
    kStoreOption,
    kJsonOption,
    {'f', OPTION_REQUIRED,
     "    -f <date>              The older list: the one on or before date (YYYY-MM-DD)\n"},
    {'t', OPTION_REQUIRED,
     "    -t <date>              The newer list: the one on or before date\n"},
    kHelpOption,
};
const ProgramOption kListOptions[] = {kStoreOption, kHelpOption};

// The array's length is deduced at compile time, so the count in a row of kVerbs follows its table
// when an option is added; a bare pointer would not compile.
template <std::size_t Count> constexpr std::size_t countOf(const ProgramOption (&)[Count]) {
    return Count;
}

// A verb's value is its index in kVerbs, so the two must keep the same order. VERBS, the last,
// serves both as the number of rows and as verbOf's answer for an unknown name.
enum Verb { VERB_ADD, VERB_NODE, VERB_CHANGES, VERB_SYSOP, VERB_LIST, VERB_STATS, VERBS };

// Pairs the word that verbOf matches with the option table readOptions parses by and the help text
// usage prints.
struct VerbForm {
    const char *name;
    ProgramOptions options;
};

#define HISTORY_USAGE_HEAD(form) " Usage: kelvra-history " form "\n"

const VerbForm kVerbs[VERBS] = {
    {"add",
     {"kelvra-history", PRODUCT_VERSION, kAddOptions, countOf(kAddOptions),
      HISTORY_USAGE_HEAD(
          "add <options> [path ...]") "\n where <options> are any combination of:\n\n",
      "\n Takes every nodelist of the current directory, or the lists named and\n"
      " every list under the directories named, into the store.\n"}},
    {"node",
     {"kelvra-history", PRODUCT_VERSION, kJsonOptions, countOf(kJsonOptions),
      HISTORY_USAGE_HEAD("node <options> <zone:net/node[@domain]>") "\n where <options> are any "
                                                                    "combination of:\n\n",
      "\n The entry's history, oldest first: when it was added, changed and removed.\n"}},
    {"changes",
     {"kelvra-history", PRODUCT_VERSION, kChangesOptions, countOf(kChangesOptions),
      HISTORY_USAGE_HEAD(
          "changes <options> [address ...]") "\n where <options> are any combination of:\n\n",
      "\n What changed between two lists of each network, its two newest by default;\n"
      " addresses (zone, zone:net or zone:net/node, @domain to name a network) keep\n"
      " the changes to those systems.\n"}},
    {"sysop",
     {"kelvra-history", PRODUCT_VERSION, kJsonOptions, countOf(kJsonOptions),
      HISTORY_USAGE_HEAD("sysop <options> <text>") "\n where <options> are any combination of:\n\n",
      "\n Every address whose sysop name held text, with its first and last date.\n"}},
    {"list",
     {"kelvra-history", PRODUCT_VERSION, kListOptions, countOf(kListOptions),
      HISTORY_USAGE_HEAD(
          "list <options> <network> <YYYY-MM-DD>") "\n where <options> are any combination of:\n\n",
      "\n The entry lines of the network's list on or before the date, as they stood.\n"}},
    {"stats",
     {"kelvra-history", PRODUCT_VERSION, kJsonOptions, countOf(kJsonOptions),
      HISTORY_USAGE_HEAD(
          "stats <options> [address ...]") "\n where <options> are any combination of:\n\n",
      "\n The entries of every list in the store, by kind and by Internet flag;\n"
      " addresses keep the counts to those zones or nets.\n"}},
};

const ProgramOption kProgramOptions[] = {{'h', OPTION_ALONE, nullptr}};

const ProgramOptions kProgram = {
    "kelvra-history",
    PRODUCT_VERSION,
    kProgramOptions,
    countOf(kProgramOptions),
    " Usage: kelvra-history <verb> <options> [operands]\n"
    "\n"
    " where <verb> is one of:\n"
    "\n"
    "    add [-q] [-f] [path ...]     Take lists into the store\n"
    "    node [-j] <address>          The history of one entry\n"
    "    changes [-j] [-f <date>] [-t <date>] [address ...]\n"
    "                                 What changed between two lists\n"
    "    sysop [-j] <text>            Every address whose sysop name held text\n"
    "    list <network> <date>        The entry lines of a list, as they stood\n"
    "    stats [-j] [address ...]     The counts of every list\n"
    "\n"
    " Every verb takes -d <file>, the store (kelvra-history.sqlite by default);\n"
    " kelvra-history <verb> -h tells more.\n",
    "\n"
    " Exit status: 0 done or found, 1 nothing found, 2 a failure (a list that\n"
    " could not be read or was passed over, the store), 3 usage.\n",
};

// Help and errors differ in the status alone, since the text goes to errorStream either way.
// Callers count on it not returning: case 'h' in readOptions would otherwise run on into the
// default case, and runNode would be reached with the wrong number of operands.
[[noreturn]] void usage(const ProgramOptions &program, int status) {
    writeUsageText(program, errorStream());
    std::exit(status);
}

// The verb argument names, or VERBS for none.
Verb verbOf(const char *name) {
    for (int verb = 0; verb < VERBS; ++verb) {
        // The whole word must match, letter case included: "nod" or "Node" ends up as VERBS.
        if (std::strcmp(kVerbs[verb].name, name) == 0)
            return static_cast<Verb>(verb);
    }
    // One past the last row, so it must be tested before kVerbs is indexed with it, as main does.
    return VERBS;
}

// A parsed date counts only when above zero. *date is written in either case, so callers must go
// by the result and not by the value left behind.
bool dateOption(const char *argument, int32_t *date) {
    *date = parseDate(argument);
    if (*date > 0)
        return true;
    reportLine("%s: Invalid date (YYYY-MM-DD)\n", argument);
    return false;
}

// Reads the options of verb; ends the program on an error.
void readOptions(Verb verb, int argc, char *argv[]) {
    const ProgramOptions &program = kVerbs[verb].options;
    int errors = 0;
    int option;
    // Results come by way of getopt's globals: optarg holds the current argument, and optind, once
    // -1 is returned, the index of the first operand, which main needs.
    while ((option = nextProgramOption(program, argc, argv)) != -1) {
        switch (option) {
        case 'd': historySettings.storePath = optarg; break;
        case 'q':
            historySettings.quiet = true;
            NOISYMODE = 0;
            break;
        case 'j': historySettings.json = true; break;
        case 'f':
            // For add the f has no argument, so optarg is left alone. For changes a bad date is
            // reported by dateOption, and its negated result adds one to errors.
            if (verb == VERB_ADD)
                historySettings.force = true;
            else
                errors += !dateOption(optarg, &historySettings.fromDate);
            break;
        case 't': errors += !dateOption(optarg, &historySettings.toDate); break;
        // Ends the program at once with HISTORY_DONE, even when an earlier option was wrong.
        case 'h': usage(program, HISTORY_DONE);
        default: ++errors; break;
        }
    }
    // Errors are counted instead of ending the loop, so "changes -f x -t y" names both bad dates
    // before the help text is written once.
    if (errors)
        usage(program, HISTORY_USAGE);
}

// The address operands as selections; a node address alone when node is
// set. Ends the program at one that is none.
FtnAddress *readSelections(int count, char *operands[], bool node) {
    // With no operands this stays null, which runVerb passes on with a count of 0 and then hands
    // to free, where null does nothing.
    FtnAddress *selections = nullptr;
    std::size_t capacity = 0;
    for (int i = 0; i < count; ++i) {
        // i is also the number of selections held so far, so this makes room for the one about to
        // be read.
        if (!roomForItem(&selections, static_cast<std::size_t>(i), &capacity, FIRST_SELECTIONS)) {
            endOutOfMemory("kelvra-history", HISTORY_FAILED);
        }
        // Selections can be broader than a node: 2:280 will do for changes and stats, but its
        // level is not ADDRESS_NODE, so the node verb refuses it.
        if (!readAddressSelection(operands[i], &selections[i]) ||
            (node && selections[i].level != ADDRESS_NODE)) {
            reportLine("%s: Invalid address format\n", operands[i]);
            std::exit(HISTORY_USAGE);
        }
    }
    return selections;
}

// The options are settled by now, so only operands are checked: node and sysop need exactly one
// and list two, while add, changes and stats take any number. The result is the exit status that
// main hands on.
int runVerb(Verb verb, int count, char *operands[]) {
    const ProgramOptions &program = kVerbs[verb].options;
    switch (verb) {
    case VERB_ADD: return runAdd(count, operands);
    case VERB_NODE: {
        if (count != 1)
            usage(program, HISTORY_USAGE);
        // Once this returns, item 0 is there, since a failure to read it or to find memory ends
        // the program; *address needs no test.
        FtnAddress *address = readSelections(1, operands, true);
        int status = runNode(*address);
        std::free(address);
        return status;
    }
    case VERB_SYSOP:
        if (count != 1)
            usage(program, HISTORY_USAGE);
        return runSysop(operands[0]);
    case VERB_LIST: {
        if (count != 2)
            usage(program, HISTORY_USAGE);
        // Unset until dateOption writes it; runList is reached only when that succeeded.
        int32_t date;
        // A bad network returns a status where a wrong operand count calls usage, so the user gets
        // the one line without the help text.
        if (!isNetworkDomain(operands[0])) {
            reportLine("%s: Invalid network\n", operands[0]);
            return HISTORY_USAGE;
        }
        return dateOption(operands[1], &date) ? runList(operands[0], date) : HISTORY_USAGE;
    }
    // Only changes and stats arrive here: the other verbs have their own cases, and main has ended
    // the program for VERBS.
    default: {
        FtnAddress *selections = readSelections(count, operands, false);
        std::size_t selectionCount = static_cast<std::size_t>(count);
        int status = verb == VERB_CHANGES ? runChanges(selections, selectionCount)
                                          : runStats(selections, selectionCount);
        std::free(selections);
        return status;
    }
    }
}

} // namespace

int main(int argc, char *argv[]) {
    startProgram();
    // argc is tested first because argv[1] is null when there are no arguments. An empty first
    // argument is not an option and goes on to verbOf, which finds no verb.
    if (argc < 2 || argv[1][0] == '-') {
        // No verb: the program's own help, version or usage.
        int option = nextProgramOption(kProgram, argc, argv);
        // Of the results that come back here only 'h' counts as done; the -1 of an empty command
        // line is a usage error.
        usage(kProgram, option == 'h' ? HISTORY_DONE : HISTORY_USAGE);
    }
    Verb verb = verbOf(argv[1]);
    if (verb == VERBS) {
        reportLine("%s: no such verb\n", argv[1]);
        usage(kProgram, HISTORY_USAGE);
    }
    // Moves on by one word so that the verb takes the place of the program name, which getopt
    // skips.
    readOptions(verb, argc - 1, argv + 1);
    // optind counts from argv + 1, and readOptions must have set it. For "kelvra-history node -j
    // 2:280/464" argc is 4 and optind ends at 2, so the count is 4 - 1 - 2 = 1 and the operands
    // begin at argv[3].
    return finishStandardOutput(runVerb(verb, argc - 1 - optind, argv + 1 + optind),
                                HISTORY_FAILED);
}
