#include "program_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

void drain(int outFd, int errFd, std::string *out, std::string *err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *targets[2] = {out, err};
    int open = 2;
    char chunk[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t count = read(fds[i].fd, chunk, sizeof chunk);
            if (count > 0) {
                targets[i]->append(chunk, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ProgramResult runProgram(const std::string &program, const std::string &name,
                         const std::vector<std::string> &arguments, const std::string &directory,
                         const char *outputPath, const char *locale) {
    RunOptions options;
    options.outputPath = outputPath;
    options.locale = locale;
    return runProgramWith(program, name, arguments, directory, options);
}

ProgramResult runProgramWith(const std::string &program, const std::string &name,
                             const std::vector<std::string> &arguments,
                             const std::string &directory, const RunOptions &options) {
    const char *outputPath = options.outputPath;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (options.errorOnTerminal) {
        // A terminal that passes bytes as they are, LF not made CR LF.
        close(errPipe[0]);
        close(errPipe[1]);
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&errPipe[0], &errPipe[1], nullptr, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(errPipe[1], F_SETFD, FD_CLOEXEC);
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(name.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid();
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        int out = outputPath                 ? open(outputPath, O_WRONLY)
                  : options.outputOnTerminal ? errPipe[1]
                                             : outPipe[1];
        dup2(out, STDOUT_FILENO);
        if (options.outputClosed)
            close(STDOUT_FILENO);
        if (options.fileSizeLimit > 0) {
            rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                            static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        dup2(errPipe[1], STDERR_FILENO);
        // Permissions bind only an unprivileged user.
        if (options.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        if (chdir(directory.c_str()) != 0)
            _exit(126);
        setenv("LC_ALL", options.locale, 1);
        unsetenv("TERM");
        for (const std::string &setting : options.environment)
            putenv(const_cast<char *>(setting.c_str()));
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    ProgramResult result{0, "", ""};
    drain(outPipe[0], errPipe[0], &result.out, &result.err);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void expectRun(const std::string &program, const std::string &name, const RunCase &row,
               const std::string &directory) {
    SCOPED_TRACE(row.title);
    ProgramResult result = runProgram(program, name, row.arguments, directory);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, row.err);
    if (row.terminal.empty())
        return;
    ProgramResult shown = runOnTerminal(program, name, row.arguments, directory);
    EXPECT_EQ(shown.status, row.status);
    EXPECT_EQ(shown.out, row.out);
    EXPECT_EQ(shown.err, row.terminal) << "with standard error on a terminal";
}

ProgramResult runOnTerminal(const std::string &program, const std::string &name,
                            const std::vector<std::string> &arguments,
                            const std::string &directory) {
    RunOptions options;
    options.errorOnTerminal = true;
    return runProgramWith(program, name, arguments, directory, options);
}

std::string crlf(const std::string &text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string nodelistText(const std::string &text) {
    return crlf(text) + "\x1a";
}
