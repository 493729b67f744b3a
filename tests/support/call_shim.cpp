// Preloaded into a program under test (LD_PRELOAD), it records the system
// calls a test asks about, one line each, in the file that KELVRA_CALL_LOG
// names, and makes those that KELVRA_CALL_FAIL names fail:
//   write FD LENGTH      a write to standard output or standard error
//   tmpfile              an open of a file without a name (O_TMPFILE)
//   fchmod MODE          (octal)
//   fsync file|directory what the descriptor is
//   linkat FLAGS         (hexadecimal)
//   renameat2 FLAGS      (hexadecimal)
//   rename NAME          (the last part of the name it gives)
//   link NAME            (the last part of the name it gives)
//   read, pread          of a file (not a standard stream): failed alone,
//                        never recorded
//   unlink NAME          (its last part)
//   pwrite64 COUNT       a write at an offset (a database's pages), its
//                        count among the program's
// KELVRA_CALL_FAIL holds "CALL:ERRNO" (tmpfile:95), "CALL:KILL" or
// "CALL:TERM", several joined by commas, CALL one of tmpfile, fchmod, fsync,
// linkat, renameat2, rename, link, unlink, read, pread and pwrite64: that call then fails with
// that errno each time, or the process is sent SIGKILL (which it cannot catch) or SIGTERM (which
// it may) there, before the call is made; "CALL:KILL:N" kills it at the Nth such call alone,
// and "CALL:ERRNO:N" fails the Nth alone (read and pread, each counted over a file's reads).
// What the program does is otherwise not changed. With KELVRA_CALL_CLOCK=fast, a nanosleep
// returns at once and the monotonic clock moves on by what it would have slept, so that a run
// that waits minutes for something takes no time.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

template <typename Call> Call realCall(const char *name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

typedef ssize_t (*WriteCall)(int, const void *, size_t);

WriteCall realWrite() {
    static WriteCall call = realCall<WriteCall>("write");
    return call;
}

void record(const char *format, ...) {
    const char *path = std::getenv("KELVRA_CALL_LOG");
    if (!path)
        return;
    char line[128];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    typedef int (*OpenCall)(const char *, int, ...);
    static OpenCall realOpen = realCall<OpenCall>("open");
    int log = realOpen(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log < 0 || length <= 0)
        return;
    realWrite()(log, line, static_cast<size_t>(length));
    close(log);
}

// True when KELVRA_CALL_FAIL names call (the count-th of its kind): *error
// is then its errno. A process that is to be killed there is killed.
bool failing(const char *call, int *error, long count = 0) {
    const char *wanted = std::getenv("KELVRA_CALL_FAIL");
    std::size_t length = std::strlen(call);
    for (const char *entry = wanted; entry && *entry;) {
        const char *end = std::strchr(entry, ',');
        if (std::strncmp(entry, call, length) == 0 && entry[length] == ':') {
            const char *how = entry + length + 1;
            if (std::strncmp(how, "KILL", 4) == 0 && (how[4] != ':' || std::atol(how + 5) == count))
                raise(SIGKILL);
            if (std::strncmp(how, "KILL:", 5) == 0)
                return false;
            if (std::strncmp(how, "TERM", 4) == 0)
                raise(SIGTERM);
            const char *nth = std::strchr(how, ':');
            if (nth && (!end || nth < end) && std::atol(nth + 1) != count)
                return false;
            *error = std::atoi(how);
            return true;
        }
        entry = end ? end + 1 : nullptr;
    }
    return false;
}

// Records call, and makes it fail when it is to.
bool recordAndFail(const char *call, const char *format, ...) {
    char text[96];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    record("%s%s%s\n", call, text[0] ? " " : "", text);
    int error = 0;
    if (!failing(call, &error))
        return false;
    errno = error;
    return true;
}

int openWith(const char *name, const char *path, int flags, mode_t mode) {
    typedef int (*OpenCall)(const char *, int, ...);
    if ((flags & O_TMPFILE) == O_TMPFILE && recordAndFail("tmpfile", ""))
        return -1;
    static OpenCall open = realCall<OpenCall>("open");
    static OpenCall open64 = realCall<OpenCall>("open64");
    return (std::strcmp(name, "open") == 0 ? open : open64)(path, flags, mode);
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

} // namespace

extern "C" ssize_t write(int descriptor, const void *bytes, size_t length) {
    ssize_t written = realWrite()(descriptor, bytes, length);
    if (descriptor == STDOUT_FILENO || descriptor == STDERR_FILENO)
        record("write %d %zu\n", descriptor, length);
    return written;
}

extern "C" int open(const char *path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWith("open", path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWith("open64", path, flags, mode);
}

extern "C" int fchmod(int descriptor, mode_t mode) {
    if (recordAndFail("fchmod", "%04o", static_cast<unsigned>(mode)))
        return -1;
    static auto call = realCall<int (*)(int, mode_t)>("fchmod");
    return call(descriptor, mode);
}

extern "C" int fsync(int descriptor) {
    struct stat status;
    bool directory = fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
    if (recordAndFail("fsync", "%s", directory ? "directory" : "file"))
        return -1;
    static auto call = realCall<int (*)(int)>("fsync");
    return call(descriptor);
}

extern "C" int linkat(int fromDirectory, const char *from, int toDirectory, const char *to,
                      int flags) {
    if (recordAndFail("linkat", "%#x", static_cast<unsigned>(flags)))
        return -1;
    static auto call = realCall<int (*)(int, const char *, int, const char *, int)>("linkat");
    return call(fromDirectory, from, toDirectory, to, flags);
}

extern "C" int unlink(const char *path) {
    const char *name = std::strrchr(path, '/');
    if (recordAndFail("unlink", "%s", name ? name + 1 : path))
        return -1;
    static auto call = realCall<int (*)(const char *)>("unlink");
    return call(path);
}

extern "C" ssize_t pwrite64(int descriptor, const void *bytes, size_t length, off64_t offset) {
    static long count = 0;
    ++count;
    record("pwrite64 %ld\n", count);
    int error = 0;
    if (failing("pwrite64", &error, count)) {
        errno = error;
        return -1;
    }
    static auto call = realCall<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    return call(descriptor, bytes, length, offset);
}

extern "C" int renameat2(int fromDirectory, const char *from, int toDirectory, const char *to,
                         unsigned flags) {
    if (recordAndFail("renameat2", "%#x", flags))
        return -1;
    static auto call =
        realCall<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return call(fromDirectory, from, toDirectory, to, flags);
}

extern "C" int rename(const char *from, const char *to) {
    const char *name = std::strrchr(to, '/');
    if (recordAndFail("rename", "%s", name ? name + 1 : to))
        return -1;
    static auto call = realCall<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

namespace {

long long sleptNanoseconds; // what the fast clock has moved on by

bool fastClock() {
    const char *clock = std::getenv("KELVRA_CALL_CLOCK");
    return clock && std::strcmp(clock, "fast") == 0;
}

} // namespace

extern "C" int nanosleep(const struct timespec *wanted, struct timespec *left) {
    if (fastClock()) {
        sleptNanoseconds += wanted->tv_sec * 1000000000LL + wanted->tv_nsec;
        return 0;
    }
    static auto call = realCall<int (*)(const struct timespec *, struct timespec *)>("nanosleep");
    return call(wanted, left);
}

extern "C" int clock_gettime(clockid_t clock, struct timespec *now) {
    static auto call = realCall<int (*)(clockid_t, struct timespec *)>("clock_gettime");
    int result = call(clock, now);
    if (result == 0 && clock == CLOCK_MONOTONIC && fastClock()) {
        long long at = now->tv_sec * 1000000000LL + now->tv_nsec + sleptNanoseconds;
        now->tv_sec = static_cast<time_t>(at / 1000000000LL);
        now->tv_nsec = static_cast<long>(at % 1000000000LL);
    }
    return result;
}

namespace {

long reads, preads; // of files, as readFails counts them

// A read of a file that is to fail (count: the reads of its kind so far):
// neither the standard streams nor the shim's own log are touched.
bool readFails(const char *call, int descriptor, long *count) {
    int error = 0;
    if (descriptor <= STDERR_FILENO || !failing(call, &error, ++*count))
        return false;
    errno = error;
    return true;
}

} // namespace

extern "C" ssize_t read(int descriptor, void *bytes, size_t length) {
    if (readFails("read", descriptor, &reads))
        return -1;
    static auto call = realCall<ssize_t (*)(int, void *, size_t)>("read");
    return call(descriptor, bytes, length);
}

extern "C" ssize_t pread(int descriptor, void *bytes, size_t length, off_t offset) {
    if (readFails("pread", descriptor, &preads))
        return -1;
    static auto call = realCall<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return call(descriptor, bytes, length, offset);
}

extern "C" ssize_t pread64(int descriptor, void *bytes, size_t length, off_t offset) {
    if (readFails("pread", descriptor, &preads))
        return -1;
    static auto call = realCall<ssize_t (*)(int, void *, size_t, off_t)>("pread64");
    return call(descriptor, bytes, length, offset);
}

extern "C" int link(const char *from, const char *to) {
    const char *name = std::strrchr(to, '/');
    if (recordAndFail("link", "%s", name ? name + 1 : to))
        return -1;
    static auto call = realCall<int (*)(const char *, const char *)>("link");
    return call(from, to);
}
