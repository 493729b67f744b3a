// liblzma, loaded when an xz file is first looked into (it comes with the
// archive library): its stream decoder for the first bytes of a tar.xz
// list. Its header is not needed here: the stream is laid out as liblzma 5
// lays it out in its ABI, and a function is had by its name.
#ifndef PLATFORM_XZ_LIBRARY_H
#define PLATFORM_XZ_LIBRARY_H

#include <cstddef>
#include <cstdint>

enum {
    XZ_OK = 0,
    XZ_STREAM_END = 1,
    XZ_RUN = 0,
    XZ_FINISH = 3,
};

// lzma_stream of liblzma 5.
struct XzStream {
    const uint8_t *nextIn;
    std::size_t availIn;
    uint64_t totalIn;
    uint8_t *nextOut;
    std::size_t availOut;
    uint64_t totalOut;
    const void *allocator;
    void *internal;
    void *reservedPointers[4];
    uint64_t reservedNumbers[2];
    std::size_t reservedSizes[2];
    int reservedEnums[2];
};

struct XzCalls {
    int (*streamDecoder)(XzStream *stream, uint64_t memoryLimit, uint32_t flags);
    int (*code)(XzStream *stream, int action);
    void (*end)(XzStream *stream);
};

// liblzma's calls, or NULL when it cannot be loaded.
const XzCalls *xzCalls();

#endif
