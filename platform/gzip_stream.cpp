#include "gzip_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "packed_format.h"
#include "text_scan.h"
#include "zlib_inflate.h"

enum {
    GZIP_MAX_LAYERS = 4, // the file's own and three more: what real files hold and more
    GZIP_INPUT_SIZE = 16 * 1024,
};

struct GzipLayer {
    z_stream deflated;
    bool ready;    // inflate is set up
    bool inMember; // a member's data are being decoded
    bool ended;    // no member follows
    bool begun;    // a member was begun
    bool failing;  // the member's check failed after its last bytes, which were given
    int error;     // its errno (0: the stream's failure says why)
    uint32_t crc;  // of the member's text so far
    uint32_t length;
    std::size_t start, end; // the input not yet taken
    unsigned char input[GZIP_INPUT_SIZE];
};

namespace {

const char kTruncated[] = "truncated gzip input";
const char kNotGzip[] = "not in gzip format";

enum {
    GZIP_DEFLATE = 8,
    FLAG_HEADER_CRC = 0x02,
    FLAG_EXTRA = 0x04,
    FLAG_NAME = 0x08,
    FLAG_COMMENT = 0x10,
    FLAGS_RESERVED = 0xE0,
    HEADER_FIXED_REST = 6, // the time, the extra flags and the system
    BYTE_END = -1,         // the input has no more bytes
    BYTE_FAILED = -2,      // reading it failed
};

long failed(GzipStream *stream, const char *words) {
    std::snprintf(stream->failure, sizeof stream->failure, "%s", words);
    errno = 0;
    return -1;
}

long readLayer(GzipStream *stream, int layer, unsigned char *out, std::size_t room);

// The bytes under layer: the file's, or the text of the layer below it.
long readBelow(GzipStream *stream, int layer, unsigned char *out, std::size_t room) {
    if (layer > 0)
        return readLayer(stream, layer - 1, out, room);
    for (;;) {
        ssize_t count = pread(stream->descriptor, out, room, static_cast<off_t>(stream->offset));
        if (count >= 0) {
            stream->offset += count;
            return static_cast<long>(count);
        }
        if (errno != EINTR)
            return -1;
    }
}

// Takes more input for layer when it has none left: false at its end or
// on a failure (*failure then says so).
bool fillInput(GzipStream *stream, int layer, bool *failure) {
    GzipLayer &own = stream->layers[layer];
    *failure = false;
    if (own.start < own.end)
        return true;
    long count = readBelow(stream, layer, own.input, sizeof own.input);
    *failure = count < 0;
    own.start = 0;
    own.end = count > 0 ? static_cast<std::size_t>(count) : 0;
    return count > 0;
}

// The next byte of layer's input, BYTE_END or BYTE_FAILED.
int nextByte(GzipStream *stream, int layer) {
    bool failure;
    if (!fillInput(stream, layer, &failure))
        return failure ? BYTE_FAILED : BYTE_END;
    GzipLayer &own = stream->layers[layer];
    return own.input[own.start++];
}

// Reads count bytes of a header or trailer into bytes (NULL: passes them).
// Returns 0, or -1 after the failure was noted.
long takeBytes(GzipStream *stream, int layer, unsigned char *bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        int byte = nextByte(stream, layer);
        if (byte == BYTE_FAILED)
            return -1;
        if (byte == BYTE_END)
            return failed(stream, kTruncated);
        if (bytes)
            bytes[i] = static_cast<unsigned char>(byte);
    }
    return 0;
}

// Reads a text that ends in a zero byte: kept in name (size bytes, cut to
// fit) when it is not NULL, else passed.
long takeZeroEnded(GzipStream *stream, int layer, char *name, std::size_t size) {
    for (std::size_t length = 0;; ++length) {
        int byte = nextByte(stream, layer);
        if (byte == BYTE_FAILED)
            return -1;
        if (byte == BYTE_END)
            return failed(stream, kTruncated);
        if (name && length < size)
            name[length] = static_cast<char>(byte);
        if (byte == 0) {
            if (name && size > 0)
                name[length < size ? length : size - 1] = '\0';
            return 0;
        }
    }
}

// The member name a header keeps, as nodelist files give it: its last part.
void keepName(GzipStream *stream, int layer, const char *name) {
    if (layer == stream->layerCount - 1 && !stream->layers[layer].begun && name[0])
        std::snprintf(stream->name, sizeof stream->name, "%s", lastPathComponent(name));
}

// Reads the header of layer's next member. Returns 1 for a member, 0 when
// none follows (the end, or bytes after the last member that are none,
// which gzip passes over), -1 after a failure was noted.
long startMember(GzipStream *stream, int layer) {
    GzipLayer &own = stream->layers[layer];
    unsigned char fixed[3];
    for (std::size_t i = 0; i < sizeof fixed; ++i) {
        int byte = nextByte(stream, layer);
        if (byte == BYTE_FAILED)
            return -1;
        if (byte == BYTE_END)
            return own.begun ? 0 : failed(stream, kTruncated);
        fixed[i] = static_cast<unsigned char>(byte);
    }
    if (fixed[0] != 0x1F || fixed[1] != 0x8B)
        return own.begun ? 0 : failed(stream, kNotGzip);
    if (fixed[2] != GZIP_DEFLATE)
        return failed(stream, "unknown compression method");
    unsigned char flags;
    if (takeBytes(stream, layer, &flags, 1) < 0 ||
        takeBytes(stream, layer, nullptr, HEADER_FIXED_REST) < 0)
        return -1;
    if (flags & FLAGS_RESERVED)
        return failed(stream, "unknown header flags set");
    if (flags & FLAG_EXTRA) {
        unsigned char size[2];
        if (takeBytes(stream, layer, size, 2) < 0 ||
            takeBytes(stream, layer, nullptr, little16(size)) < 0)
            return -1;
    }
    char name[PACKED_NAME_SIZE] = "";
    if ((flags & FLAG_NAME) && takeZeroEnded(stream, layer, name, sizeof name) < 0)
        return -1;
    if ((flags & FLAG_COMMENT) && takeZeroEnded(stream, layer, nullptr, 0) < 0)
        return -1;
    if ((flags & FLAG_HEADER_CRC) && takeBytes(stream, layer, nullptr, 2) < 0)
        return -1;
    keepName(stream, layer, name);
    own.begun = own.inMember = true;
    own.crc = own.length = 0;
    return stream->zlib->reset(&own.deflated) == Z_OK ? 1 : failed(stream, "damaged gzip header");
}

// Reads the trailer of the member just decoded: its text's CRC-32 and
// length. Returns 0, or -1 after the failure was noted.
long checkTrailer(GzipStream *stream, int layer) {
    GzipLayer &own = stream->layers[layer];
    unsigned char trailer[GZIP_TRAILER_SIZE];
    if (takeBytes(stream, layer, trailer, sizeof trailer) < 0)
        return -1;
    uint32_t crc = little32(trailer + GZIP_TRAILER_CRC_AT);
    uint32_t length = little32(trailer + GZIP_TRAILER_LENGTH_AT);
    own.inMember = false;
    if (crc != own.crc) {
        std::snprintf(stream->failure, sizeof stream->failure,
                      "gzip bad CRC: 0x%08x should be 0x%08x", own.crc, crc);
        errno = 0;
        return -1;
    }
    if (length != own.length) {
        std::snprintf(stream->failure, sizeof stream->failure, "gzip bad length: %u should be %u",
                      own.length, length);
        errno = 0;
        return -1;
    }
    return 0;
}

// One step of inflate into [out, out + room): the bytes it gave, 0 when
// it needs more input or ended a member, -1 after a failure.
long inflateStep(GzipStream *stream, int layer, unsigned char *out, std::size_t room) {
    const InflateCalls *zlib = stream->zlib;
    GzipLayer &own = stream->layers[layer];
    bool failure;
    if (!fillInput(stream, layer, &failure))
        return failure ? -1 : failed(stream, kTruncated);
    z_stream &deflated = own.deflated;
    deflated.next_in = own.input + own.start;
    deflated.avail_in = static_cast<uInt>(own.end - own.start);
    deflated.next_out = out;
    deflated.avail_out = static_cast<uInt>(room);
    int result = zlib->inflate(&deflated, Z_NO_FLUSH);
    std::size_t given = room - deflated.avail_out;
    own.start = own.end - deflated.avail_in;
    own.crc = static_cast<uint32_t>(zlib->crc32(own.crc, out, static_cast<unsigned>(given)));
    own.length += static_cast<uint32_t>(given);
    if (result == Z_STREAM_END) {
        if (checkTrailer(stream, layer) == 0)
            return static_cast<long>(given);
        // The member's last bytes come first, and then its failure.
        own.failing = given > 0;
        own.error = errno;
        return given > 0 ? static_cast<long>(given) : -1;
    }
    if (result != Z_OK && result != Z_BUF_ERROR)
        return failed(stream, deflated.msg ? deflated.msg : "invalid compressed data");
    return static_cast<long>(given);
}

long readLayer(GzipStream *stream, int layer, unsigned char *out, std::size_t room) {
    GzipLayer &own = stream->layers[layer];
    const std::size_t most = room < UINT32_MAX ? room : UINT32_MAX;
    if (own.failing) {
        errno = own.error;
        return -1;
    }
    for (;;) {
        if (!own.inMember) {
            if (own.ended)
                return 0;
            long started = startMember(stream, layer);
            if (started < 0)
                return -1;
            if (started == 0) {
                own.ended = true;
                return 0;
            }
        }
        long given = inflateStep(stream, layer, out, most);
        if (given != 0)
            return given;
    }
}

bool addLayer(GzipStream *stream) {
    GzipLayer &own = stream->layers[stream->layerCount];
    own = GzipLayer{};
    if (stream->zlib->start(&own.deflated, -MAX_WBITS, ZLIB_VERSION,
                            static_cast<int>(sizeof own.deflated)) != Z_OK) {
        errno = ENOMEM;
        return false;
    }
    own.ready = true;
    ++stream->layerCount;
    return true;
}

// Reads the text's first bytes into head; false after a failure before
// its first line is whole (one after it is held for where reading meets
// it, so that the list is still ranked by that line).
bool readHead(GzipStream *stream) {
    stream->headLength = stream->headGiven = 0;
    while (stream->headLength < sizeof stream->head) {
        long count = readLayer(stream, stream->layerCount - 1,
                               reinterpret_cast<unsigned char *>(stream->head) + stream->headLength,
                               sizeof stream->head - stream->headLength);
        if (count < 0) {
            const char *head = stream->head;
            stream->failureHeld = std::memchr(head, '\n', stream->headLength) ||
                                  std::memchr(head, '\r', stream->headLength);
            stream->heldError = errno;
            return stream->failureHeld;
        }
        if (count == 0)
            break;
        stream->headLength += static_cast<std::size_t>(count);
    }
    return true;
}

// A text that begins as a gzip file is one: a layer more, fed first with
// the bytes read of it.
bool packedAgain(const GzipStream &stream) {
    return stream.headLength >= 3 &&
           beginsWithMagic(reinterpret_cast<const unsigned char *>(stream.head), stream.headLength,
                           kGzipMagic, 2) &&
           static_cast<unsigned char>(stream.head[2]) == GZIP_DEFLATE;
}

} // namespace

GzipOpen openGzipStream(GzipStream *stream, int descriptor) {
    *stream = GzipStream{};
    stream->descriptor = descriptor;
    stream->zlib = inflateCalls();
    if (!stream->zlib) {
        std::snprintf(stream->failure, sizeof stream->failure, "zlib cannot be loaded");
        errno = ENOSYS;
        return GZIP_SYSTEM_ERROR;
    }
    stream->layers = static_cast<GzipLayer *>(std::calloc(GZIP_MAX_LAYERS, sizeof(GzipLayer)));
    if (!stream->layers) {
        errno = ENOMEM;
        return GZIP_SYSTEM_ERROR;
    }
    bool read = addLayer(stream) && readHead(stream);
    while (read && !stream->failureHeld && packedAgain(*stream) &&
           stream->layerCount < GZIP_MAX_LAYERS) {
        GzipLayer &above = stream->layers[stream->layerCount];
        if (!addLayer(stream)) {
            read = false;
            break;
        }
        std::memcpy(above.input, stream->head, stream->headLength);
        above.end = stream->headLength;
        read = readHead(stream);
    }
    if (read)
        return GZIP_OPENED;
    int error = errno;
    bool damaged = stream->failure[0] != '\0';
    closeGzipStream(stream);
    errno = error;
    return damaged ? GZIP_DAMAGED : GZIP_SYSTEM_ERROR;
}

long readGzipStream(GzipStream *stream, char *data, std::size_t room) {
    if (stream->headGiven < stream->headLength) {
        std::size_t left = stream->headLength - stream->headGiven;
        std::size_t given = room < left ? room : left;
        std::memcpy(data, stream->head + stream->headGiven, given);
        stream->headGiven += given;
        return static_cast<long>(given);
    }
    if (stream->failureHeld) {
        errno = stream->heldError;
        return -1;
    }
    return readLayer(stream, stream->layerCount - 1, reinterpret_cast<unsigned char *>(data), room);
}

void closeGzipStream(GzipStream *stream) {
    if (stream->layers) {
        for (int i = 0; i < stream->layerCount; ++i) {
            if (stream->layers[i].ready)
                stream->zlib->end(&stream->layers[i].deflated);
        }
        std::free(stream->layers);
    }
    stream->layers = nullptr;
    stream->layerCount = 0;
}
