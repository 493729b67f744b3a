#include "packed_peek.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "packed_format.h"
#include "text_scan.h"
#include "zlib_library.h"

namespace {

enum {
    INPUT_SIZE = 4096,
    // A smaller member the archive library reads whole at once, and checks:
    // it stays the library's, so that a damaged small list is passed over
    // as before.
    LEAST_PACKED_SIZE = 64 * 1024,
    LEAST_GZIP_TEXT_SIZE = 256 * 1024,
    MAX_MEMBERS_PASSED = 16,
    MAX_NAME_LENGTH = 1024,
    MAX_EXTRA_LENGTH = 1024,
    GZIP_HEADER_READ = 2048,
    TAR_CHECKSUM_AT = 148,
    TAR_CHECKSUM_SIZE = 8,
};

// Reads exactly length bytes at offset.
bool readAt(int descriptor, off_t offset, void *bytes, std::size_t length) {
    unsigned char *to = static_cast<unsigned char *>(bytes);
    while (length > 0) {
        ssize_t count = pread(descriptor, to, length, offset);
        if (count <= 0)
            return false;
        to += count;
        offset += count;
        length -= static_cast<std::size_t>(count);
    }
    return true;
}

// zlib's inflate, had from zlib as it is loaded.
struct InflateCalls {
    decltype(&::inflateInit2_) start;
    decltype(&::inflate) inflate;
    decltype(&::inflateEnd) end;
};

const InflateCalls *inflateCalls() {
    static InflateCalls calls;
    static bool tried, bound;
    if (!tried) {
        tried = true;
        calls.start = reinterpret_cast<decltype(calls.start)>(zlibFunction("inflateInit2_"));
        calls.inflate = reinterpret_cast<decltype(calls.inflate)>(zlibFunction("inflate"));
        calls.end = reinterpret_cast<decltype(calls.end)>(zlibFunction("inflateEnd"));
        bound = calls.start && calls.inflate && calls.end;
    }
    return bound ? &calls : nullptr;
}

// Inflates the raw deflate data at offset (packed bytes at most) into text,
// which it must fill before the data ends.
bool inflateStart(int descriptor, off_t offset, off_t packed, char (&text)[PACKED_PEEK_SIZE]) {
    const InflateCalls *zlib = inflateCalls();
    if (!zlib)
        return false;
    z_stream stream = {};
    if (zlib->start(&stream, -MAX_WBITS, ZLIB_VERSION, static_cast<int>(sizeof stream)) != Z_OK)
        return false;
    unsigned char input[INPUT_SIZE];
    stream.next_out = reinterpret_cast<Bytef *>(text);
    stream.avail_out = sizeof text;
    bool filled = false;
    while (!filled) {
        if (stream.avail_in == 0) {
            off_t piece = packed < off_t{INPUT_SIZE} ? packed : off_t{INPUT_SIZE};
            ssize_t count =
                piece > 0 ? pread(descriptor, input, static_cast<std::size_t>(piece), offset) : 0;
            if (count <= 0)
                break;
            offset += count;
            packed -= count;
            stream.next_in = input;
            stream.avail_in = static_cast<uInt>(count);
        }
        // The data's end before text is full (Z_STREAM_END), damage or no
        // progress: the library's to judge.
        if (zlib->inflate(&stream, Z_NO_FLUSH) != Z_OK)
            break;
        filled = stream.avail_out == 0;
    }
    zlib->end(&stream);
    return filled;
}

// A name as nodelist archives write them: printable ASCII, no "\".
bool isPlainName(const unsigned char *name, std::size_t length) {
    if (length == 0)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (name[i] < 0x20 || name[i] > 0x7E || name[i] == '\\')
            return false;
    }
    return true;
}

// Extra fields that say nothing about a member's name or kind: time
// stamps, Unix owners, NTFS times.
bool hasOnlyPlainExtras(const unsigned char *extra, std::size_t length) {
    while (length > 0) {
        if (length < 4)
            return false;
        uint32_t id = little16(extra), size = little16(extra + 2);
        if ((id != 0x5455 && id != 0x7875 && id != 0x000A) || size > length - 4)
            return false;
        extra += 4 + size;
        length -= 4 + size;
    }
    return true;
}

bool peekZip(int descriptor, MemberRule rule, const void *context, char (&text)[PACKED_PEEK_SIZE],
             char (&member)[PACKED_NAME_SIZE]) {
    off_t at = 0;
    for (int passed = 0; passed < MAX_MEMBERS_PASSED; ++passed) {
        unsigned char header[ZIP_LOCAL_HEADER_SIZE];
        if (!readAt(descriptor, at, header, sizeof header) ||
            std::memcmp(header, kZipLocalHeader, ZIP_SIGNATURE_SIZE) != 0)
            return false;
        uint32_t flags = little16(header + 6), method = little16(header + 8);
        uint32_t packed = little32(header + 18), size = little32(header + 22);
        uint32_t nameLength = little16(header + 26), extraLength = little16(header + 28);
        // Encrypted, sized after its data, ZIP64 or packed another way.
        if ((flags & 0x49) != 0 || (method != 0 && method != 8) || packed == 0xFFFFFFFF ||
            size == 0xFFFFFFFF || nameLength > MAX_NAME_LENGTH || extraLength > MAX_EXTRA_LENGTH)
            return false;
        unsigned char named[MAX_NAME_LENGTH + MAX_EXTRA_LENGTH + 1];
        if (!readAt(descriptor, at + ZIP_LOCAL_HEADER_SIZE, named, nameLength + extraLength) ||
            !isPlainName(named, nameLength) || !hasOnlyPlainExtras(named + nameLength, extraLength))
            return false;
        named[nameLength] = '\0';
        const char *name = reinterpret_cast<const char *>(named);
        const char *bare = lastPathComponent(name);
        off_t data = at + ZIP_LOCAL_HEADER_SIZE + nameLength + extraLength;
        bool directory = named[nameLength - 1] == '/';
        if (!directory && (!rule || rule(bare, context))) {
            if (packed < LEAST_PACKED_SIZE)
                return false;
            joinTexts(member, sizeof member, bare, "");
            return method == 0 ? readAt(descriptor, data, text, sizeof text)
                               : inflateStart(descriptor, data, packed, text);
        }
        at = data + packed;
    }
    return false;
}

// The first 512 bytes as a tar archive begins: its magic, or a header
// whose checksum holds (counted with unsigned or signed bytes).
bool looksLikeTar(const char (&text)[PACKED_PEEK_SIZE]) {
    if (std::memcmp(text + TAR_MAGIC_AT, kTarMagic, TAR_MAGIC_SIZE) == 0)
        return true;
    long unsignedSum = 0, signedSum = 0;
    for (std::size_t i = 0; i < sizeof text; ++i) {
        bool checksum = i >= TAR_CHECKSUM_AT && i < TAR_CHECKSUM_AT + TAR_CHECKSUM_SIZE;
        unsignedSum += checksum ? ' ' : static_cast<unsigned char>(text[i]);
        signedSum += checksum ? ' ' : static_cast<signed char>(text[i]);
    }
    long stated = 0;
    for (std::size_t i = TAR_CHECKSUM_AT; i < TAR_CHECKSUM_AT + TAR_CHECKSUM_SIZE; ++i) {
        if (text[i] >= '0' && text[i] <= '7')
            stated = stated * 8 + (text[i] - '0');
    }
    return stated == unsignedSum || stated == signedSum;
}

bool peekGzip(int descriptor, MemberRule rule, const void *context, char (&text)[PACKED_PEEK_SIZE],
              char (&member)[PACKED_NAME_SIZE]) {
    struct stat status;
    unsigned char header[GZIP_HEADER_READ + 1] = {};
    unsigned char trailer[GZIP_TRAILER_SIZE];
    if (fstat(descriptor, &status) != 0 || status.st_size < LEAST_PACKED_SIZE ||
        !readAt(descriptor, 0, header, GZIP_HEADER_READ) ||
        !readAt(descriptor, status.st_size - GZIP_TRAILER_SIZE, trailer, sizeof trailer) ||
        little32(trailer + GZIP_TRAILER_LENGTH_AT) < LEAST_GZIP_TEXT_SIZE)
        return false;
    uint32_t flags = header[3];
    // Deflated, named (FNAME), nothing reserved set.
    if (std::memcmp(header, kGzipMagic, sizeof kGzipMagic - 1) != 0 || header[2] != 8 ||
        (flags & 0xE0) != 0 || (flags & 0x08) == 0)
        return false;
    std::size_t at = 10;
    if (flags & 0x04) { // FEXTRA
        at += 2 + little16(header + at);
        if (at >= GZIP_HEADER_READ)
            return false;
    }
    const unsigned char *name = header + at;
    std::size_t nameLength = 0;
    while (at + nameLength < GZIP_HEADER_READ && name[nameLength])
        ++nameLength;
    if (at + nameLength >= GZIP_HEADER_READ || !isPlainName(name, nameLength) ||
        std::memchr(name, '/', nameLength))
        return false;
    at += nameLength + 1;
    if (flags & 0x10) { // FCOMMENT
        while (at < GZIP_HEADER_READ && header[at])
            ++at;
        if (++at >= GZIP_HEADER_READ)
            return false;
    }
    if (flags & 0x02) // FHCRC
        at += 2;
    const char *bare = reinterpret_cast<const char *>(name);
    if ((rule && !rule(bare, context)) || static_cast<off_t>(at) >= status.st_size ||
        !inflateStart(descriptor, static_cast<off_t>(at),
                      status.st_size - static_cast<off_t>(at) - GZIP_TRAILER_SIZE, text) ||
        looksLikeTar(text))
        return false;
    joinTexts(member, sizeof member, bare, "");
    return true;
}

} // namespace

bool canPeekPackedMember() {
    return true;
}

bool peekPackedMember(int descriptor, PackedFormat format, MemberRule rule, const void *context,
                      char (&text)[PACKED_PEEK_SIZE], char (&member)[PACKED_NAME_SIZE]) {
    switch (format) {
    case PACKED_ZIP: return peekZip(descriptor, rule, context, text, member);
    case PACKED_GZIP: return peekGzip(descriptor, rule, context, text, member);
    default: return false;
    }
}
