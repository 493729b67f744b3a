// Helpers for the fuzz targets: the input as a file, and streams that go nowhere.
#ifndef TESTS_FUZZ_SUPPORT_H
#define TESTS_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Writes data to a file of this process's own and returns its path.
inline const char *inputFile(const uint8_t *data, std::size_t size) {
    static std::string path = "/tmp/kelvra-fuzz-" + std::to_string(getpid());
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
