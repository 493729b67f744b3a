// The console writes: save the cursor, then write at it and go back there,
// on the controlling terminal only, and nothing without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console.h"

namespace {

// The hunt's console calls, in a child process: exits 0 when a cursor
// position could be remembered.
[[noreturn]] void rememberAndWrite() {
    ConsolePosition position;
    readCursorPosition(&position);
    writeCharsAt("12  ", 4, &position);
    _exit(position.remembered ? 0 : 1);
}

// Runs the console calls in a child whose controlling terminal is a new
// pseudo-terminal with TERM set to term; returns what reached the terminal.
std::string consoleBytes(const char *term) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    std::string slave = ptsname(master);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int terminal = open(slave.c_str(), O_RDWR);
        ioctl(terminal, TIOCSCTTY, 0);
        if (term)
            setenv("TERM", term, 1);
        else
            unsetenv("TERM");
        rememberAndWrite();
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string bytes;
    pollfd ready = {master, POLLIN, 0};
    char chunk[256];
    while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
        ssize_t count = read(master, chunk, sizeof chunk);
        if (count <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    close(master);
    return bytes;
}

TEST(Console, WritesAtTheSavedCursorOnTheTerminal) {
    EXPECT_EQ(consoleBytes("xterm"), "\0337\0338"
                                     "12  "
                                     "\0338");
    EXPECT_EQ(consoleBytes("vt100"), "\0337\0338"
                                     "12  "
                                     "\0338");
}

TEST(Console, StaysSilentWithoutAUsableTerminal) {
    EXPECT_EQ(consoleBytes(nullptr), "");
    EXPECT_EQ(consoleBytes("dumb"), "");
    EXPECT_EQ(consoleBytes("no-such-terminal-kelvra"), "");
}

TEST(Console, StaysSilentWithoutAControllingTerminal) {
    pid_t child = fork();
    if (child == 0) {
        setsid();
        setenv("TERM", "xterm", 1);
        rememberAndWrite();
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1); // nothing remembered
}

} // namespace
