// A single gzip file read by the gzip reader: any bytes, read to their end
// from the start and again from the middle as a seek goes back, within the
// file, every layer closed, and what it gives bounded by what was asked.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "gzip_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    int descriptor = open(inputFile(data, size), O_RDONLY);
    if (descriptor < 0)
        std::abort();
    static GzipStream stream;
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        if (openGzipStream(&stream, descriptor) != GZIP_OPENED)
            break;
        if (stream.headLength > sizeof stream.head ||
            !std::memchr(stream.name, '\0', sizeof stream.name))
            std::abort();
        static char text[4096];
        long total = 0, count;
        while ((count = readGzipStream(&stream, text, piece)) > 0 && total < (1L << 24)) {
            if (static_cast<std::size_t>(count) > piece)
                std::abort();
            total += count;
        }
        if (count < 0 && errno == 0 && !std::memchr(stream.failure, '\0', sizeof stream.failure))
            std::abort();
        closeGzipStream(&stream);
    }
    close(descriptor);
    return 0;
}
