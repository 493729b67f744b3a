/*
 * Runs a program in a child process and returns its exit status with what it wrote to standard
 * output and standard error, and builds nodelist text for such runs. The simpler entry points fill
 * a RunOptions and end in runProgramWith, which sets up pipes or a pseudo-terminal, forks, and
 * drains both streams before it waits for the child. When the tests run as root, an unprivileged
 * run uses a copy of the program and its library that user nobody can read. The same change of
 * identity is tried by unprivilegedRunObstacle, which reports why it fails.
 */
#include "program_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "temp_dir.h"

namespace {

// The user whom permissions bind when the tests run as root.
constexpr uid_t kNobody = 65534;

// Takes user nobody's identity, root's groups dropped too.
bool becomeNobody() {
    // The groups go first and the user last: after setuid the process no longer has the right to
    // change its groups.
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

void changeMode(const std::string &path, mode_t mode) {
    if (chmod(path.c_str(), mode) != 0)
        throw std::runtime_error(path + ": " + std::strerror(errno));
}

// The program and its library copied into copy, where user nobody can read
// them: the build may lie under a directory that only its owner enters (a
// clone in root's home). The copy finds the library through its run path,
// $ORIGIN/../lib, as in the build tree. Returns the copy of the program.
std::string copyForNobody(const TempDir &copy, const std::string &program) {
    namespace fs = std::filesystem;
    const std::string library = KELVRA_LIBRARY_PATH;
    const std::string programCopy = copy.file("bin/" + fs::path(program).filename().string());
    const std::string libraryCopy = copy.file("lib/" + fs::path(library).filename().string());
    fs::create_directory(copy.file("bin"));
    // copy_file makes no directories, so bin and lib must exist before the copies.
    fs::create_directory(copy.file("lib"));
    fs::copy_file(program, programCopy);
    fs::copy_file(library, libraryCopy);
    // chmod is not subject to the umask, so nobody can enter these directories whatever umask the
    // tests run under.
    for (const std::string &directory : {copy.path(), copy.file("bin"), copy.file("lib")})
        changeMode(directory, 0755);
    changeMode(programCopy, 0755);
    changeMode(libraryCopy, 0644);
    return programCopy;
}

// Reads both streams as they come, so the child cannot block on one full pipe while the other is
// being read. A descriptor of -1 is skipped; the others are closed here at their end.
void drain(int outFd, int errFd, std::string *out, std::string *err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *targets[2] = {out, err};
    int open = (outFd >= 0) + (errFd >= 0);
    char chunk[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // poll ignores a negative descriptor and clears its revents. POLLHUP and POLLERR count
            // too, since the end of a stream may come without POLLIN.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t count = read(fds[i].fd, chunk, sizeof chunk);
            if (count > 0) {
                targets[i]->append(chunk, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // On Linux, reading a terminal's master side fails with EIO once the other side is
                // closed, so an error other than EINTR ends the stream just as 0 does.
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
    const bool asNobody = options.unprivileged && geteuid() == 0;
    std::optional<TempDir> copy;
    std::string run = program;
    if (asNobody) {
        copy.emplace();
        run = copyForNobody(*copy, program);
    }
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
        // openpty sets no close-on-exec flag, unlike pipe2 above; the copies that dup2 makes in
        // the child lose the flag and stay open in the program.
        fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(errPipe[1], F_SETFD, FD_CLOEXEC);
    }
    if (options.errorReaderGone) {
        close(errPipe[0]); // no one reads what the program writes there
        errPipe[0] = -1;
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
        // An output path wins over the terminal, and must already exist because O_CREAT is not
        // given. It is opened before the change of user, so with the caller's rights.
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
        if (options.memoryLimit > 0) {
            rlimit limit = {static_cast<rlim_t>(options.memoryLimit),
                            static_cast<rlim_t>(options.memoryLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // With onePipe both streams share the output pipe: result.out holds them in the order
        // written, and result.err stays empty.
        dup2(options.onePipe ? outPipe[1] : errPipe[1], STDERR_FILENO);
        // Permissions bind only an unprivileged user.
        if (asNobody && !becomeNobody())
            _exit(125);
        // This comes after the change of user, so nobody must be able to enter the directory too.
        if (chdir(directory.c_str()) != 0)
            _exit(126);
        setenv("LC_ALL", options.locale, 1);
        unsetenv("TERM");
        // These come after LC_ALL and TERM are set, so a test's own settings override them. putenv
        // keeps the pointer, and the strings in options live until execv.
        for (const std::string &setting : options.environment)
            putenv(const_cast<char *>(setting.c_str()));
        execv(run.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held a write end, drain would never see the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    ProgramResult result{0, "", ""};
    drain(outPipe[0], errPipe[0], &result.out, &result.err);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal follows the shell's convention: SIGKILL, 9, gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string unprivilegedRunObstacle() {
    if (geteuid() != 0)
        return "";
    TempDir probe;
    // With the probe itself open to all, a failed chdir points to a directory above it.
    changeMode(probe.path(), 0755);
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        if (!becomeNobody())
            _exit(1);
        _exit(chdir(probe.path().c_str()) == 0 ? 0 : 2);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return "";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        return "could not run as another user: user nobody cannot enter " + probe.path() +
               " (give TMPDIR a directory that every user can reach)";
    return "could not run as another user: user nobody cannot be taken";
}

// A row with terminal text is run twice with the same arguments in the same directory, so its
// first run must leave nothing that changes the second.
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

// A CR is put before each LF, even one that already has it: "a\r\n" becomes "a\r\r\n", so text is
// given with bare LF.
std::string crlf(const std::string &text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// The 0x1A is added after the conversion: "x\n" gives x, CR, LF, 0x1A, and an empty text gives
// 0x1A alone.
std::string nodelistText(const std::string &text) {
    return crlf(text) + "\x1a";
}
