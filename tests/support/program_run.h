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
    bool unprivileged = false;            // run as user nobody when the tests run as root, from a
                                          // copy of the program that nobody can reach
    bool errorOnTerminal = false;         // standard error is a terminal (not the controlling one,
                                          // TERM unset): the display is written, nothing in place
    bool outputOnTerminal = false;        // with errorOnTerminal: standard output is that terminal
                                          // too, what it shows going to err
    bool outputClosed = false;            // the program starts without standard output
    bool errorReaderGone = false;         // standard error is a pipe whose reader has closed it
    bool onePipe = false;                 // standard error is standard output's pipe, as under
                                          // cron: out holds both, in the order written
    long fileSizeLimit = 0;               // the largest file it may write, as a full disk; 0: none
    long memoryLimit = 0;                 // the most address space it may take, in bytes; 0: none
};

ProgramResult runProgramWith(const std::string &program, const std::string &name,
                             const std::vector<std::string> &arguments,
                             const std::string &directory, const RunOptions &options);

// Why runs with unprivileged set cannot be made here, or "" when they can:
// as root, user nobody must be able to enter a new temporary directory,
// where the test's files and the copy of the program lie. A test skips
// with this reason rather than pass without having run.
std::string unprivilegedRunObstacle();

// One row of an end-to-end table: the arguments, then the exit status and
// the bytes of standard output and standard error as written with "\n";
// when terminal is not empty, also what standard error shows when it is a
// terminal (the banner box and the status display with the messages).
struct RunCase {
    const char *title;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
    std::string terminal = "";
};

// Runs the row's arguments and expects its status and its bytes; with a
// terminal view, runs them again with standard error on a terminal.
void expectRun(const std::string &program, const std::string &name, const RunCase &row,
               const std::string &directory);

// Runs program with standard error on a terminal; err is what it showed.
ProgramResult runOnTerminal(const std::string &program, const std::string &name,
                            const std::vector<std::string> &arguments,
                            const std::string &directory);

// The text with every "\n" written as CR LF, as nodelists have their lines.
std::string crlf(const std::string &text);

// The text with CR LF line ends and a final 0x1A, as nodelists come.
std::string nodelistText(const std::string &text);

#endif
