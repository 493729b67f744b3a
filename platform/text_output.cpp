/*
 * Turns each "\n" into CR LF beneath stdio: a stream made with fopencookie hands its bytes to
 * writeText, which converts them and writes them to the descriptor in its sink. The sinks are
 * static slots, each keeping the errno of its first failed write until it is opened again. Both
 * lookups find a slot by its stream, which closing clears, so they must be asked before the stream
 * is closed.
 */
#include "text_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "write_all.h"

namespace {

struct TextSink {
    FILE *stream;
    int descriptor;
    int error; // of the first failed write
};

// Standard output, standard error and the one output file.
TextSink sinks[3];

bool writeOrRemember(TextSink *sink, const char *data, std::size_t length) {
    if (writeAll(sink->descriptor, data, length))
        return true;
    if (!sink->error)
        sink->error = errno;
    return false;
}

ssize_t writeText(void *cookie, const char *data, std::size_t length) {
    TextSink *sink = static_cast<TextSink *>(cookie);
    char converted[8192];
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // One byte can become two, so the block is written out once fewer than two places are
        // left, at 8191 or 8192 bytes used.
        if (used + 2 > sizeof converted) {
            if (!writeOrRemember(sink, converted, used))
                return -1;
            used = 0;
        }
        if (data[i] == '\n')
            converted[used++] = '\r';
        converted[used++] = data[i];
    }
    if (!writeOrRemember(sink, converted, used))
        return -1;
    // Counts the caller's bytes, not the CRs added: "a\nb" goes out as 4 bytes and returns 3.
    return static_cast<ssize_t>(length);
}

int closeText(void *cookie) {
    TextSink *sink = static_cast<TextSink *>(cookie);
    // Closes only a descriptor above 2, so standard output and standard error stay open beneath
    // their streams.
    int result = sink->descriptor > STDERR_FILENO ? close(sink->descriptor) : 0;
    sink->stream = nullptr;
    sink->descriptor = -1;
    return result;
}

FILE *openTextSink(TextSink *sink, int descriptor) {
    cookie_io_functions_t functions = {};
    functions.write = writeText;
    functions.close = closeText;
    sink->descriptor = descriptor;
    sink->error = 0;
    sink->stream = fopencookie(sink, "w", functions);
    return sink->stream;
}

void bufferLikeStdio(FILE *stream, int descriptor) {
    if (isatty(descriptor))
        setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
}

} // namespace

void useTextStandardStreams() {
    if (FILE *out = openTextSink(&sinks[0], STDOUT_FILENO)) {
        bufferLikeStdio(out, STDOUT_FILENO);
        stdout = out;
    }
    if (FILE *err = openTextSink(&sinks[1], STDERR_FILENO)) {
        bufferLikeStdio(err, STDERR_FILENO);
        stderr = err;
    }
}

FILE *createTextOutputFile(const char *path) {
    int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    FILE *stream = openTextSink(&sinks[2], descriptor);
    // Without a stream nothing else would close the descriptor; errno is kept because close may
    // change it.
    if (!stream) {
        int saved = errno;
        close(descriptor);
        errno = saved;
    }
    return stream;
}

int textOutputError(FILE *stream) {
    for (const TextSink &sink : sinks) {
        if (sink.stream && sink.stream == stream)
            return sink.error;
    }
    return 0;
}

int textOutputDescriptor(FILE *stream) {
    for (const TextSink &sink : sinks) {
        if (sink.stream && sink.stream == stream)
            return sink.descriptor;
    }
    return -1;
}
