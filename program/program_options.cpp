/*
 * Walks a program's command line against its one option table. The table becomes a getopt string
 * on the first call, and getopt_long then hands back one option for each call until it returns -1.
 * Help and version are answered here and end the program, so the caller's loop sees only option
 * letters, '?' and the end.
 */
#include "program_options.h"

#include <cstdlib>
#include <getopt.h>

#include "run_status.h"
#include "terminal_output.h"

namespace {

// An option fills at most three characters, its letter and "::", and one more is left for the
// ending NUL: 3 * 32 + 1 = 97.
enum { MAX_OPTIONS = 32, SHORT_OPTIONS_SIZE = 3 * MAX_OPTIONS + 1 };

// The getopt string of the table: each letter, ":" after one that takes an
// argument, "::" after one that takes it only attached.
void buildShortOptions(const ProgramOptions &program, char (&text)[SHORT_OPTIONS_SIZE]) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < program.count && i < MAX_OPTIONS; ++i) {
        const ProgramOption &option = program.options[i];
        text[used++] = option.letter;
        if (option.argument != OPTION_ALONE)
            text[used++] = ':';
        if (option.argument == OPTION_ATTACHED)
            text[used++] = ':';
    }
    text[used] = '\0';
}

const struct option kLongOptions[] = {
    {"help", no_argument, nullptr, OPTION_HELP},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {nullptr, 0, nullptr, 0},
};

} // namespace

void writeUsageText(const ProgramOptions &program, FILE *stream) {
    std::fputs(program.usageHead, stream);
    for (std::size_t i = 0; i < program.count; ++i) {
        if (program.options[i].usage)
            std::fputs(program.options[i].usage, stream);
    }
    std::fputs(program.usageTail, stream);
}

int nextProgramOption(const ProgramOptions &program, int argc, char *argv[]) {
    static char shortOptions[SHORT_OPTIONS_SIZE];
    // Built once: later calls keep the string of the first call's table, so a process must stay
    // with one table.
    if (!shortOptions[0])
        buildShortOptions(program, shortOptions);
    int option = getopt_long(argc, argv, shortOptions, kLongOptions, nullptr);
    if (option == OPTION_HELP) {
        writeUsageText(program, resultStream());
        // Flushing before the exit lets a failed write change the status.
        std::exit(std::fflush(resultStream()) == 0 ? STATUS_DONE : STATUS_OUTPUT_FAILED);
    }
    if (option == OPTION_VERSION) {
        std::fprintf(resultStream(), "%s %s\n", program.name, program.version);
        std::exit(std::fflush(resultStream()) == 0 ? STATUS_DONE : STATUS_OUTPUT_FAILED);
    }
    return option;
}
