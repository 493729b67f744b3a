// The console writes, against a pseudo-terminal that plays the screen: the
// cursor's column comes from what the program wrote, never from a question
// to the terminal; the characters go under the cursor, cut at the row's
// end, and nothing is written where the terminal cannot be written in place.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console.h"
#include "terminal_output.h"

namespace {

struct Screen {
    const char *term; // NULL: TERM unset
    unsigned short columns;
    bool stderrOnTerminal;
    bool background;         // the process is not in the foreground group
    unsigned short narrowTo; // the window is narrowed before the write; 0: it is not
};

struct Play {
    const char *before; // written to standard error first
    const char *chars;  // then written in place
    const char *mark;   // then written over them through standard error, or NULL
};

// In a child whose controlling terminal is the pseudo-terminal.
[[noreturn]] void runConsole(const std::string &slave, const Screen &screen, const Play &play) {
    setsid();
    int terminal = open(slave.c_str(), O_RDWR);
    ioctl(terminal, TIOCSCTTY, 0);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(screen.stderrOnTerminal ? terminal : devNull, STDERR_FILENO);
    if (screen.term)
        setenv("TERM", screen.term, 1);
    else
        unsetenv("TERM");
    if (screen.background) {
        // A process group of its own: the session leader's keeps the terminal.
        pid_t job = fork();
        if (job != 0) {
            waitpid(job, nullptr, 0);
            _exit(0);
        }
        setpgid(0, 0);
    }
    startTerminalOutput();
    std::fputs(play.before, errorStream());
    Console console;
    openConsole(&console);
    ConsolePosition position;
    rememberCursor(&console, &position);
    if (screen.narrowTo) {
        winsize size = {24, screen.narrowTo, 0, 0};
        ioctl(terminal, TIOCSWINSZ, &size); // the kernel signals SIGWINCH
    }
    writeAtPosition(&console, play.chars, std::strlen(play.chars), &position);
    if (play.mark) {
        std::fputs(play.mark, errorStream());
        blankAfter(&console, std::strlen(play.mark), &position);
    }
    _exit(0);
}

struct Seen {
    std::string bytes;      // what reached the terminal
    tcflag_t before, after; // its local modes before and after the run
};

Seen playScreen(const Screen &screen, const Play &play) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    winsize size = {24, screen.columns, 0, 0};
    std::string slave = ptsname(master);
    ioctl(master, TIOCSWINSZ, &size);
    termios raw{};
    int probe = open(slave.c_str(), O_RDWR | O_NOCTTY);
    tcgetattr(probe, &raw);
    cfmakeraw(&raw);
    tcsetattr(probe, TCSANOW, &raw);
    Seen seen;
    seen.before = raw.c_lflag;
    pid_t child = fork();
    if (child == 0)
        runConsole(slave, screen, play);
    char chunk[256];
    for (;;) {
        pollfd ready = {master, POLLIN, 0};
        int status = 0;
        if (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
            ssize_t count = read(master, chunk, sizeof chunk);
            if (count > 0)
                seen.bytes.append(chunk, static_cast<std::size_t>(count));
        } else if (waitpid(child, &status, WNOHANG) == child) {
            break;
        }
    }
    termios after{};
    tcgetattr(probe, &after);
    seen.after = after.c_lflag;
    close(probe);
    close(master);
    return seen;
}

const char kLead[] = "  Hunting for Host 5: "; // 22 columns

TEST(Console, WritesUnderTheCursorWithoutAskingTheTerminal) {
    Seen seen = playScreen({"xterm", 80, true, false, 0}, {kLead, "1234", nullptr});
    EXPECT_EQ(seen.bytes, std::string(kLead) + "\0337"
                                               "1234"
                                               "\0338");
    EXPECT_EQ(seen.bytes.find("\033[6n"), std::string::npos); // no position query
    EXPECT_EQ(seen.after, seen.before);                       // no mode changed
}

TEST(Console, CutsAtTheRowsEndAndBlanksWhatTheMarkLeaves) {
    const struct {
        const char *title;
        Screen screen;
        Play play;
        std::string expected;
    } cases[] = {
        {"the row's last column stays free",
         {"xterm", 26, true, false, 0},
         {kLead, "123456", nullptr},
         std::string(kLead) + "\0337"
                              "123"
                              "\0338"},
        {"no room left", {"xterm", 23, true, false, 0}, {kLead, "12", nullptr}, kLead},
        {"a status line that wrapped: the cursor's row",
         {"xterm", 15, true, false, 0},
         {kLead, "12345678", nullptr},
         std::string(kLead) + "\0337"
                              "1234567"
                              "\0338"},
        {"the window narrowed after the cursor was remembered",
         {"xterm", 80, true, false, 24},
         {kLead, "1234", nullptr},
         std::string(kLead) + "\0337"
                              "1"
                              "\0338"},
        {"a five-digit number under Fnd!",
         {"xterm", 80, true, false, 0},
         {kLead, "12345", "Fnd!"},
         std::string(kLead) + "\0337"
                              "12345"
                              "\0338"
                              "Fnd!"
                              "\0337"
                              " "
                              "\0338"},
        {"a six-digit number under NtFnd",
         {"xterm", 80, true, false, 0},
         {kLead, "123456", "NtFnd"},
         std::string(kLead) + "\0337"
                              "123456"
                              "\0338"
                              "NtFnd"
                              "\0337"
                              " "
                              "\0338"},
        {"a tab counts to the next multiple of 8",
         {"xterm", 12, true, false, 0},
         {"\tab", "1234", nullptr},
         "\tab\0337"
         "1"
         "\0338"},
        {"a tab after two characters counts to 8, not 10",
         {"xterm", 13, true, false, 0},
         {"ab\tc", "1234", nullptr},
         "ab\tc\0337"
         "123"
         "\0338"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(playScreen(c.screen, c.play).bytes, c.expected);
    }
}

TEST(Console, StaysSilentWhereItMayNotWrite) {
    const struct {
        const char *title;
        Screen screen;
    } cases[] = {
        {"TERM unset", {nullptr, 80, true, false, 0}},
        {"TERM dumb", {"dumb", 80, true, false, 0}},
        {"TERM unknown to terminfo", {"no-such-terminal-kelvra", 80, true, false, 0}},
        {"standard error elsewhere", {"xterm", 80, false, false, 0}},
        {"a background job", {"xterm", 80, true, true, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Seen seen = playScreen(c.screen, {kLead, "1234", nullptr});
        EXPECT_EQ(seen.bytes, c.screen.stderrOnTerminal ? kLead : "");
    }
}

} // namespace
