// Helpers for the fuzz targets: the input as a file, and streams that go nowhere.
#ifndef TESTS_FUZZ_SUPPORT_H
#define TESTS_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// A file of this process's own, in TMPDIR (the fuzz run's scratch
// directory); it goes when the process ends.
inline const std::string &inputPath() {
    static const std::string path = [] {
        const char *directory = std::getenv("TMPDIR");
        std::atexit([] { std::remove(inputPath().c_str()); });
        return std::string(directory && *directory ? directory : "/tmp") + "/kelvra-fuzz-" +
               std::to_string(getpid());
    }();
    return path;
}

// Writes data to the input file and returns its path.
inline const char *inputFile(const uint8_t *data, std::size_t size) {
    const std::string &path = inputPath();
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path.c_str();
}

inline FILE *nowhere() {
    static FILE *sink = std::fopen("/dev/null", "w");
    return sink;
}

// Sends stdout and stderr nowhere while it lives.
struct QuietStreams {
    FILE *out = stdout, *err = stderr;
    QuietStreams() {
        stdout = nowhere();
        stderr = nowhere();
    }
    ~QuietStreams() {
        stdout = out;
        stderr = err;
    }
};

#endif
