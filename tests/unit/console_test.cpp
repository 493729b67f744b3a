// The console writes, against a pseudo-terminal that plays the screen: the
// position comes from the terminal's own report, the characters go at it,
// wrapped and cut at the screen's edges, and nothing is written where the
// terminal cannot be written in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console.h"

namespace {

struct Screen {
    const char *term;   // NULL: TERM unset
    const char *answer; // what the terminal answers to a position query; NULL: nothing
    unsigned short rows, columns;
    bool stderrOnTerminal;
};

struct Seen {
    std::string bytes; // what reached the terminal
    int remembered;    // child's exit status: 0 when a position was remembered
};

// In a child whose controlling terminal is the pseudo-terminal: opens the
// console, remembers the cursor twice and writes chars at it.
[[noreturn]] void runConsole(const std::string &slave, const Screen &screen, const char *chars) {
    setsid();
    int terminal = open(slave.c_str(), O_RDWR);
    ioctl(terminal, TIOCSCTTY, 0);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(screen.stderrOnTerminal ? terminal : devNull, STDERR_FILENO);
    if (screen.term)
        setenv("TERM", screen.term, 1);
    else
        unsetenv("TERM");
    Console console;
    openConsole(&console);
    ConsolePosition position;
    rememberCursor(&console, &position);
    writeAtPosition(&console, chars, std::strlen(chars), &position);
    ConsolePosition again;
    rememberCursor(&console, &again); // a terminal that did not answer is not asked twice
    closeConsole(&console);
    _exit(position.remembered ? 0 : 1);
}

Seen playScreen(const Screen &screen, const char *chars) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    winsize size = {screen.rows, screen.columns, 0, 0};
    std::string slave = ptsname(master);
    ioctl(master, TIOCSWINSZ, &size);
    pid_t child = fork();
    if (child == 0)
        runConsole(slave, screen, chars);
    Seen seen;
    std::size_t answered = 0;
    char chunk[256];
    for (;;) {
        pollfd ready = {master, POLLIN, 0};
        int status = 0;
        if (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
            ssize_t count = read(master, chunk, sizeof chunk);
            if (count > 0)
                seen.bytes.append(chunk, static_cast<std::size_t>(count));
        } else if (waitpid(child, &status, WNOHANG) == child) {
            seen.remembered = WEXITSTATUS(status);
            break;
        }
        std::size_t query = seen.bytes.find("\033[6n", answered);
        if (screen.answer && query != std::string::npos) {
            answered = query + 1;
            (void)write(master, screen.answer, std::strlen(screen.answer));
        }
    }
    close(master);
    return seen;
}

const Screen kScreen = {"xterm", "\033[5;10R", 24, 80, true};

TEST(Console, WritesAtTheReportedPosition) {
    Seen seen = playScreen(kScreen, "12  ");
    EXPECT_EQ(seen.remembered, 0);
    EXPECT_EQ(seen.bytes, "\033[6n\0337\033[5;10H12  \0338\033[6n");
}

TEST(Console, WrapsAtTheRowsEndAndStopsAtTheScreensEnd) {
    const struct {
        const char *title;
        const char *answer;
        const char *written;
    } cases[] = {
        {"goes on at the start of the next row", "\033[5;79R", "\0337\033[5;79H24\033[6;1H80\0338"},
        {"nothing past the last row", "\033[24;79R", "\0337\033[24;79H24\0338"},
        {"fits the row", "\033[24;77R", "\0337\033[24;77H2480\0338"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Screen screen = kScreen;
        screen.answer = c.answer;
        Seen seen = playScreen(screen, "2480");
        EXPECT_EQ(seen.remembered, 0);
        EXPECT_EQ(seen.bytes, std::string("\033[6n") + c.written + "\033[6n");
    }
}

TEST(Console, WritesNothingWithoutAnAnswer) {
    const struct {
        const char *title;
        const char *answer;
        const char *bytes;
    } cases[] = {
        // The time limit holds, and a silent terminal is asked only once.
        {"never answers", nullptr, "\033[6n"},
        {"answers garbage", "xyz R", "\033[6n\033[6n"},
        {"answers a broken report", "\033[5;xR", "\033[6n\033[6n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Screen screen = kScreen;
        screen.answer = c.answer;
        Seen seen = playScreen(screen, "12  ");
        EXPECT_EQ(seen.remembered, 1);
        EXPECT_EQ(seen.bytes, c.bytes);
    }
}

TEST(Console, StaysSilentWhereItMayNotWrite) {
    const struct {
        const char *title;
        Screen screen;
    } cases[] = {
        {"standard error elsewhere", {"xterm", "\033[5;10R", 24, 80, false}},
        {"TERM unset", {nullptr, "\033[5;10R", 24, 80, true}},
        {"TERM dumb", {"dumb", "\033[5;10R", 24, 80, true}},
        {"TERM unknown", {"no-such-terminal-kelvra", "\033[5;10R", 24, 80, true}},
        {"no window size", {"xterm", "\033[5;10R", 0, 0, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Seen seen = playScreen(c.screen, "12  ");
        EXPECT_EQ(seen.remembered, 1);
        EXPECT_EQ(seen.bytes, "");
    }
}

// Input typed ahead of the program stays for it: with input pending no
// position is asked for, so no answer can be mixed with it.
TEST(Console, LeavesTypedAheadInputAlone) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    winsize size = {24, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    std::string slave = ptsname(master);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int terminal = open(slave.c_str(), O_RDWR);
        ioctl(terminal, TIOCSCTTY, 0);
        dup2(terminal, STDERR_FILENO);
        setenv("TERM", "xterm", 1);
        pollfd typing = {terminal, POLLIN, 0};
        poll(&typing, 1, 5000); // until the parent has typed its line
        Console console;
        openConsole(&console);
        ConsolePosition position;
        rememberCursor(&console, &position);
        closeConsole(&console);
        char typed[16] = "";
        fcntl(terminal, F_SETFL, O_NONBLOCK);
        ssize_t count = read(terminal, typed, sizeof typed - 1);
        bool kept = count == 3 && std::string(typed, 3) == "ls\n";
        _exit(!position.remembered && kept ? 0 : 1);
    }
    ASSERT_EQ(write(master, "ls\n", 3), 3);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string bytes;
    char chunk[256];
    pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
        ssize_t count = read(master, chunk, sizeof chunk);
        if (count <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    close(master);
    EXPECT_EQ(bytes.find("\033[6n"), std::string::npos) << bytes;
}

TEST(Console, StaysSilentWithoutAControllingTerminal) {
    pid_t child = fork();
    if (child == 0) {
        setsid();
        setenv("TERM", "xterm", 1);
        Console console;
        openConsole(&console);
        ConsolePosition position;
        rememberCursor(&console, &position);
        _exit(position.remembered ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

} // namespace
