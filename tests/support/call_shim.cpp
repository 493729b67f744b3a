// Preloaded into a program under test (LD_PRELOAD), it records the system
// calls a test asks about, one line each, in the file that
// KELVRA_CALL_LOG names: "write FD LENGTH" for a write to standard output
// or standard error. What the program does is not changed.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

typedef ssize_t (*WriteCall)(int, const void *, size_t);

WriteCall realWrite() {
    static WriteCall call = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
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
    int log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log < 0 || length <= 0)
        return;
    realWrite()(log, line, static_cast<size_t>(length));
    close(log);
}

} // namespace

extern "C" ssize_t write(int descriptor, const void *bytes, size_t length) {
    ssize_t written = realWrite()(descriptor, bytes, length);
    if (descriptor == STDOUT_FILENO || descriptor == STDERR_FILENO)
        record("write %d %zu\n", descriptor, length);
    return written;
}
