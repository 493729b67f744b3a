// Runs a built program as a user would, in a new session so that it has no
// controlling terminal, and captures what it writes.
#ifndef TESTS_PROGRAM_RUN_H
#define TESTS_PROGRAM_RUN_H

#include <string>
#include <vector>

struct ProgramResult {
    int status; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs program with arguments (argv[0] is name) in directory, with LC_ALL
// set to locale. With outputPath, standard output goes to that file instead
// of being captured.
ProgramResult runProgram(const std::string &program, const std::string &name,
                         const std::vector<std::string> &arguments, const std::string &directory,
                         const char *outputPath = nullptr, const char *locale = "C");

// How a run differs from the usual one.
struct RunOptions {
    const char *outputPath = nullptr; // standard output goes to this file
    const char *locale = "C";
    std::vector<std::string> environment; // "NAME=value" set for the run
    bool unprivileged = false;            // run as user nobody when the tests run as root
};

ProgramResult runProgramWith(const std::string &program, const std::string &name,
                             const std::vector<std::string> &arguments,
                             const std::string &directory, const RunOptions &options);

// One row of an end-to-end table: the arguments, then the exit status and
// the bytes of standard output and standard error as written with "\n".
struct RunCase {
    const char *title;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

// Runs the row's arguments and expects its status and its bytes.
void expectRun(const std::string &program, const std::string &name, const RunCase &row,
               const std::string &directory);

// The text with every "\n" written as CR LF, as nodelists have their lines.
std::string crlf(const std::string &text);

// The text with CR LF line ends and a final 0x1A, as nodelists come.
std::string nodelistText(const std::string &text);

#endif
