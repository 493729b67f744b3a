// The options of a program, declared once: its getopt string, its long
// options and its usage text are all made from one table.
#ifndef PROGRAM_PROGRAM_OPTIONS_H
#define PROGRAM_PROGRAM_OPTIONS_H

#include <cstddef>
#include <cstdio>

enum OptionArgument {
    OPTION_ALONE,    // -f
    OPTION_REQUIRED, // -i base or -ibase
    OPTION_ATTACHED, // -c or -clist: an argument only when attached
};

struct ProgramOption {
    char letter;
    OptionArgument argument;
    const char *usage; // its lines of the usage text ("\n" ended), or NULL
};

struct ProgramOptions {
    const char *name;    // "lumo"
    const char *version; // "0.91"
    const ProgramOption *options;
    std::size_t count;
    const char *usageHead; // the usage text before the options' lines
    const char *usageTail; // and after them
};

// The options that the programs word alike.
inline constexpr ProgramOption kBaseOption = {
    'i', OPTION_REQUIRED,
    "    -i <input Nodelist>    Nodelist.### by default (do not specify extension\n"};
inline constexpr ProgramOption kQuietOption = {
    'q', OPTION_ALONE, "    -q                     Quiet display mode (no status display)\n"};
inline constexpr ProgramOption kJsonOption = {
    'j', OPTION_ALONE, "    -j                     JSON Lines output, one object for each entry\n"};

enum {
    OPTION_HELP = 0x100, // --help
    OPTION_VERSION,      // --version
};

// Returns the next option as getopt_long does (GNU semantics: arguments
// permuted, "--" ends the options), the letter or '?' for an error that
// getopt has reported, -1 at the end. --help writes the usage text to
// standard output and --version the program's name and version, and each
// ends the program at once with status 0, as GNU tools do.
int nextProgramOption(const ProgramOptions &program, int argc, char *argv[]);

// Writes the usage text: head, the options' lines in the table's order, tail.
void writeUsageText(const ProgramOptions &program, FILE *stream);

#endif
