// Which streams pass the terminal writer: standard output goes through it
// only when it is standard error's own terminal, never another one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "terminal_output.h"

namespace {

enum Place { ON_FIRST_TERMINAL, ON_SECOND_TERMINAL, ON_A_PIPE };

struct Seen {
    bool errorTerminal, outputTerminal, shared;
};

// Starts the writer in a child whose standard output and standard error
// stand where the row says, and tells what it decided.
Seen startWith(Place output, Place error) {
    // In each openpty pair, [0] is the controlling side and [1] the terminal that a program would
    // have. The local array pipe hides the function of that name, hence the call as ::pipe.
    int first[2], second[2], pipe[2];
    if (openpty(&first[0], &first[1], nullptr, nullptr, nullptr) != 0 ||
        openpty(&second[0], &second[1], nullptr, nullptr, nullptr) != 0 || ::pipe(pipe) != 0)
        return {false, false, false};
    auto descriptor = [&](Place place) {
        return place == ON_FIRST_TERMINAL    ? first[1]
               : place == ON_SECOND_TERMINAL ? second[1]
                                             : pipe[1];
    };
    // The streams are replaced in a child so that the test program keeps its own standard output
    // and standard error.
    pid_t child = fork();
    if (child == 0) {
        dup2(descriptor(output), STDOUT_FILENO);
        dup2(descriptor(error), STDERR_FILENO);
        startTerminalOutput();
        // The exit status carries the three answers as bits: two different terminals give 4 + 2 =
        // 6, one shared terminal gives 7. _exit skips the exit handlers and the flushing of stdio
        // buffers copied from the parent.
        _exit((errorIsTerminal() ? 4 : 0) | (outputIsTerminal() ? 2 : 0) |
              (outputSharesTheTerminal() ? 1 : 0));
    }
    int status = 0;
    // The parent keeps all descriptors open until the child is done; closing a controlling side
    // earlier would hang up the child's terminal.
    waitpid(child, &status, 0);
    for (int fd : {first[0], first[1], second[0], second[1], pipe[0], pipe[1]})
        close(fd);
    int bits = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return {(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
}

TEST(TerminalOutput, RoutesStandardOutputOnlyOnStandardErrorsOwnTerminal) {
    // Mind the two orders: a row names the place of standard output first, while Seen begins with
    // the answer for standard error.
    const struct {
        const char *title;
        Place output, error;
        Seen expected;
    } cases[] = {
        {"one terminal for both", ON_FIRST_TERMINAL, ON_FIRST_TERMINAL, {true, true, true}},
        {"two different terminals", ON_FIRST_TERMINAL, ON_SECOND_TERMINAL, {true, true, false}},
        {"standard output a pipe", ON_A_PIPE, ON_FIRST_TERMINAL, {true, false, false}},
        {"standard error a pipe", ON_FIRST_TERMINAL, ON_A_PIPE, {false, true, false}},
        {"no terminal at all", ON_A_PIPE, ON_A_PIPE, {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Seen seen = startWith(c.output, c.error);
        EXPECT_EQ(seen.errorTerminal, c.expected.errorTerminal);
        EXPECT_EQ(seen.outputTerminal, c.expected.outputTerminal);
        EXPECT_EQ(seen.shared, c.expected.shared);
    }
}

} // namespace
