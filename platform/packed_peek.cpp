#include "packed_peek.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "packed_format.h"
#include "read_at.h"
#include "text_scan.h"
#include "xz_library.h"
#include "zlib_inflate.h"

namespace {

enum {
    INPUT_SIZE = 4096,
    MAX_MEMBERS_PASSED = 16,
    MAX_NAME_LENGTH = 1024,
    MAX_EXTRA_LENGTH = 1024,
    GZIP_HEADER_READ = 2048,
    TAR_NAME_SIZE = 100,
    TAR_SIZE_AT = 124,
    TAR_SIZE_SIZE = 12,
    TAR_TYPE_AT = 156,
    TAR_PREFIX_AT = 345,
    TAR_PREFIX_SIZE = 155,
    // The members passed over before a tar's list are small (FILE_ID.DIZ):
    // a longer way there is the library's.
    MAX_TAR_PASSED = 1024 * 1024,
    // The most an xz stream may take to decode here (a list packed with
    // xz -9 takes 65 MiB); one that asks for more is the library's.
    XZ_MEMORY_LIMIT = 128 * 1024 * 1024,
    ZIP_DATA_DESCRIPTOR = 0x08,
    ZIP_ENCRYPTED = 0x41,
};

const std::size_t kPeekSize = PACKED_PEEK_SIZE;

// Reads exactly length bytes at offset.
bool readAt(int descriptor, off_t offset, void *bytes, std::size_t length) {
    return readAtMost(descriptor, offset, bytes, length) == length;
}

// The packed bytes of a file from an offset, decoded as they are asked
// for: raw deflate data by zlib, or an xz stream by liblzma.
struct Decoder {
    int descriptor;
    off_t offset, left;       // the next packed byte, and how many may follow it
    const XzCalls *xzLibrary; // set for an xz stream
    const InflateCalls *zlib; // set for deflate data
    bool ended;               // the data's end was decoded
    bool failed;              // damaged, or cut before its end
    z_stream deflated;
    XzStream xzStream;
    unsigned char input[INPUT_SIZE];
};

bool startDecoder(Decoder *decoder, int descriptor, off_t offset, off_t packed, bool xz) {
    *decoder = Decoder{};
    decoder->descriptor = descriptor;
    decoder->offset = offset;
    decoder->left = packed;
    if (xz) {
        const XzCalls *calls = xzCalls();
        if (!calls || calls->streamDecoder(&decoder->xzStream, XZ_MEMORY_LIMIT, 0) != XZ_OK)
            return false;
        decoder->xzLibrary = calls;
        return true;
    }
    const InflateCalls *zlib = inflateCalls();
    if (!zlib || zlib->start(&decoder->deflated, -MAX_WBITS, ZLIB_VERSION,
                             static_cast<int>(sizeof decoder->deflated)) != Z_OK)
        return false;
    decoder->zlib = zlib;
    return true;
}

void endDecoder(Decoder *decoder) {
    if (decoder->xzLibrary)
        decoder->xzLibrary->end(&decoder->xzStream);
    else if (decoder->zlib)
        decoder->zlib->end(&decoder->deflated);
}

// Takes the next packed bytes; false when none are left.
bool takeInput(Decoder *decoder, const unsigned char **next, std::size_t *available) {
    off_t piece = decoder->left < off_t{INPUT_SIZE} ? decoder->left : off_t{INPUT_SIZE};
    std::size_t count = piece > 0 ? readAtMost(decoder->descriptor, decoder->offset, decoder->input,
                                               static_cast<std::size_t>(piece))
                                  : 0;
    decoder->offset += static_cast<off_t>(count);
    decoder->left = count > 0 ? decoder->left - static_cast<off_t>(count) : 0;
    *next = decoder->input;
    *available = count;
    return count > 0;
}

// One step of the decoder into [*out, end); false when it can go no further.
bool decodeStep(Decoder *decoder, unsigned char **out, std::size_t room) {
    if (decoder->xzLibrary) {
        XzStream &stream = decoder->xzStream;
        if (stream.availIn == 0)
            takeInput(decoder, &stream.nextIn, &stream.availIn);
        stream.nextOut = *out;
        stream.availOut = room;
        int result = decoder->xzLibrary->code(&stream, stream.availIn == 0 ? XZ_FINISH : XZ_RUN);
        *out = stream.nextOut;
        decoder->ended = result == XZ_STREAM_END;
        decoder->failed = result != XZ_OK && !decoder->ended;
    } else {
        z_stream &stream = decoder->deflated;
        if (stream.avail_in == 0) {
            const unsigned char *next = nullptr;
            std::size_t available = 0;
            takeInput(decoder, &next, &available);
            stream.next_in = const_cast<Bytef *>(next);
            stream.avail_in = static_cast<uInt>(available);
        }
        bool cut = stream.avail_in == 0;
        stream.next_out = *out;
        stream.avail_out = static_cast<uInt>(room);
        int result = decoder->zlib->inflate(&stream, Z_NO_FLUSH);
        *out = stream.next_out;
        decoder->ended = result == Z_STREAM_END;
        decoder->failed = (result != Z_OK && !decoder->ended) || (cut && result != Z_STREAM_END);
    }
    return !decoder->ended && !decoder->failed;
}

// Decodes up to length bytes into bytes; fewer at the data's end or where
// it is damaged or cut.
std::size_t decode(Decoder *decoder, void *bytes, std::size_t length) {
    unsigned char *out = static_cast<unsigned char *>(bytes);
    unsigned char *end = out + length;
    while (out < end && decodeStep(decoder, &out, static_cast<std::size_t>(end - out))) {
    }
    return length - static_cast<std::size_t>(end - out);
}

// Decodes and drops length bytes; false when they are not all there.
bool decodePast(Decoder *decoder, uint64_t length) {
    unsigned char scratch[INPUT_SIZE];
    while (length > 0) {
        std::size_t piece =
            length < sizeof scratch ? static_cast<std::size_t>(length) : sizeof scratch;
        if (decode(decoder, scratch, piece) != piece)
            return false;
        length -= piece;
    }
    return true;
}

// The first bytes of a member are enough to rank it when they hold its
// first line, fill the peek, or are the whole member.
bool enoughToRank(const char *text, std::size_t length, bool whole) {
    return whole || length == kPeekSize || std::memchr(text, '\n', length) ||
           std::memchr(text, '\r', length);
}

// Decodes a member's first bytes (at most size of them) into text.
bool decodeFirstBytes(Decoder *decoder, uint64_t size, char (&text)[PACKED_PEEK_SIZE],
                      std::size_t *length) {
    std::size_t wanted = size < kPeekSize ? static_cast<std::size_t>(size) : kPeekSize;
    *length = decode(decoder, text, wanted);
    return enoughToRank(text, *length, *length == size);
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

off_t fileSize(int descriptor) {
    struct stat status;
    return fstat(descriptor, &status) == 0 ? status.st_size : -1;
}

// The wanted ZIP member's first bytes, stored or deflated, its data at data.
bool zipMemberStart(int descriptor, uint32_t method, off_t data, off_t packed, uint32_t size,
                    bool sized, char (&text)[PACKED_PEEK_SIZE], std::size_t *length) {
    if (method == 0) {
        // Stored: its data is its text, as long as both sizes say.
        if (packed != static_cast<off_t>(size))
            return false;
        std::size_t wanted = size < kPeekSize ? size : kPeekSize;
        *length = readAtMost(descriptor, data, text, wanted);
        return enoughToRank(text, *length, *length == size);
    }
    Decoder decoder;
    if (!startDecoder(&decoder, descriptor, data, packed, false))
        return false;
    *length = decode(&decoder, text, sized && size < kPeekSize ? size : kPeekSize);
    bool whole = sized ? *length == size : decoder.ended;
    endDecoder(&decoder);
    return enoughToRank(text, *length, whole);
}

bool peekZip(int descriptor, MemberRule rule, const void *context, char (&text)[PACKED_PEEK_SIZE],
             std::size_t *length, char (&member)[PACKED_NAME_SIZE]) {
    off_t at = 0, end = fileSize(descriptor);
    for (int passed = 0; passed < MAX_MEMBERS_PASSED; ++passed) {
        unsigned char header[ZIP_LOCAL_HEADER_SIZE];
        if (!readAt(descriptor, at, header, sizeof header) ||
            std::memcmp(header, kZipLocalHeader, ZIP_SIGNATURE_SIZE) != 0)
            return false;
        uint32_t flags = little16(header + 6), method = little16(header + 8);
        uint32_t packed = little32(header + 18), size = little32(header + 22);
        uint32_t nameLength = little16(header + 26), extraLength = little16(header + 28);
        // Sized after its data, a member is read here only when deflated,
        // whose data ends itself.
        bool sized = (flags & ZIP_DATA_DESCRIPTOR) == 0;
        // Encrypted, ZIP64 or packed another way.
        if ((flags & ZIP_ENCRYPTED) != 0 || (method != 0 && method != 8) ||
            (!sized && method != 8) || packed == 0xFFFFFFFF || size == 0xFFFFFFFF ||
            nameLength > MAX_NAME_LENGTH || extraLength > MAX_EXTRA_LENGTH)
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
            joinTexts(member, sizeof member, bare, "");
            return zipMemberStart(descriptor, method, data, sized ? packed : end - data, size,
                                  sized, text, length);
        }
        if (!sized)
            return false; // where the next member begins is not known
        at = data + packed;
    }
    return false;
}

// A tar header's size field, octal; false for the binary form.
bool tarSize(const char *block, uint64_t *size) {
    *size = 0;
    for (std::size_t i = TAR_SIZE_AT; i < TAR_SIZE_AT + TAR_SIZE_SIZE; ++i) {
        char c = block[i];
        if (static_cast<unsigned char>(c) & 0x80)
            return false;
        if (c >= '0' && c <= '7')
            *size = *size * 8 + static_cast<uint64_t>(c - '0');
        else if (c != ' ' && c != '\0')
            return false;
    }
    return true;
}

// The member's name as the header writes it: the ustar prefix, "/" and
// the name.
void tarName(const char *block, char (&name)[TAR_PREFIX_SIZE + TAR_NAME_SIZE + 2]) {
    std::size_t prefix = std::memcmp(block + TAR_MAGIC_AT, kTarMagic, TAR_MAGIC_SIZE) == 0
                             ? strnlen(block + TAR_PREFIX_AT, TAR_PREFIX_SIZE)
                             : 0;
    std::size_t length = strnlen(block, TAR_NAME_SIZE);
    std::size_t used = 0;
    if (prefix > 0) {
        std::memcpy(name, block + TAR_PREFIX_AT, prefix);
        name[prefix] = '/';
        used = prefix + 1;
    }
    std::memcpy(name + used, block, length);
    name[used + length] = '\0';
}

enum TarKind { TAR_REGULAR, TAR_PASSED, TAR_UNKNOWN };

// Regular files and what the library passes over (directories, links to
// names, devices) are told apart here; the rest (long names, pax headers,
// hard links) is the library's.
TarKind tarKind(const char *block, const char *name) {
    char type = block[TAR_TYPE_AT];
    std::size_t length = std::strlen(name);
    bool slash = length > 0 && name[length - 1] == '/';
    if ((type == '0' || type == '\0' || type == '7') && !slash)
        return TAR_REGULAR;
    if (type == '5' || type == '2' || type == '3' || type == '4' || type == '6' ||
        (type == '\0' && slash))
        return TAR_PASSED;
    return TAR_UNKNOWN;
}

// Walks a tar archive, its first block decoded already, to the wanted
// member and decodes its first bytes.
bool peekTar(Decoder *decoder, char (&block)[TAR_BLOCK_SIZE], MemberRule rule, const void *context,
             char (&text)[PACKED_PEEK_SIZE], std::size_t *length,
             char (&member)[PACKED_NAME_SIZE]) {
    uint64_t passed = 0;
    for (int members = 0; members < MAX_MEMBERS_PASSED; ++members) {
        uint64_t size;
        char name[TAR_PREFIX_SIZE + TAR_NAME_SIZE + 2];
        if (!isTarHeader(block) || !tarSize(block, &size))
            return false;
        tarName(block, name);
        TarKind kind = tarKind(block, name);
        if (kind == TAR_UNKNOWN)
            return false;
        const char *bare = lastPathComponent(name);
        if (kind == TAR_REGULAR && (!rule || rule(bare, context))) {
            joinTexts(member, sizeof member, bare, "");
            return decodeFirstBytes(decoder, size, text, length);
        }
        uint64_t blocks = (size + TAR_BLOCK_SIZE - 1) / TAR_BLOCK_SIZE * TAR_BLOCK_SIZE;
        passed += blocks;
        if (passed > MAX_TAR_PASSED || !decodePast(decoder, blocks) ||
            decode(decoder, block, sizeof block) != sizeof block)
            return false;
    }
    return false;
}

// Where a gzip file's deflate data begins, after its header (the tar
// archive it holds names its members itself). False for a shape the
// library is to read, a stored name that is no plain one among them.
bool gzipHeader(int descriptor, off_t *data) {
    unsigned char header[GZIP_HEADER_READ + 1] = {};
    std::size_t got = readAtMost(descriptor, 0, header, GZIP_HEADER_READ);
    uint32_t flags = header[3];
    // Deflated, nothing reserved set.
    if (got < 10 || std::memcmp(header, kGzipMagic, sizeof kGzipMagic - 1) != 0 || header[2] != 8 ||
        (flags & 0xE0) != 0)
        return false;
    std::size_t at = 10;
    if (flags & 0x04) { // FEXTRA
        at += 2 + little16(header + at);
        if (at >= got)
            return false;
    }
    if (flags & 0x08) { // FNAME
        const unsigned char *named = header + at;
        std::size_t nameLength = 0;
        while (at + nameLength < got && named[nameLength])
            ++nameLength;
        if (at + nameLength >= got || !isPlainName(named, nameLength) ||
            std::memchr(named, '/', nameLength) || nameLength >= PACKED_NAME_SIZE)
            return false;
        at += nameLength + 1;
    }
    if (flags & 0x10) { // FCOMMENT
        while (at < got && header[at])
            ++at;
        if (++at >= got)
            return false;
    }
    if (flags & 0x02) // FHCRC
        at += 2;
    *data = static_cast<off_t>(at);
    return true;
}

// A gzip or xz file holding a tar archive. A single gzip file is the gzip
// reader's; a single xz file keeps no name and is no list's; an xz stream
// whose text is xz'd again is the library's, which unpacks it once more.
bool peekStream(int descriptor, bool xz, MemberRule rule, const void *context,
                char (&text)[PACKED_PEEK_SIZE], std::size_t *length,
                char (&member)[PACKED_NAME_SIZE]) {
    off_t size = fileSize(descriptor), data = 0;
    if (size < 0 || (!xz && !gzipHeader(descriptor, &data)) || data >= size)
        return false;
    Decoder decoder;
    if (!startDecoder(&decoder, descriptor, data, size - data, xz))
        return false;
    char block[TAR_BLOCK_SIZE];
    std::size_t got = decode(&decoder, block, sizeof block);
    bool peeked = beginsTarArchive(block, got) &&
                  peekTar(&decoder, block, rule, context, text, length, member);
    endDecoder(&decoder);
    return peeked;
}

} // namespace

bool peekPackedMember(int descriptor, PackedFormat format, MemberRule rule, const void *context,
                      char (&text)[PACKED_PEEK_SIZE], std::size_t *length,
                      char (&member)[PACKED_NAME_SIZE]) {
    *length = 0;
    switch (format) {
    case PACKED_ZIP: return peekZip(descriptor, rule, context, text, length, member);
    case PACKED_GZIP: return peekStream(descriptor, false, rule, context, text, length, member);
    case PACKED_XZ: return peekStream(descriptor, true, rule, context, text, length, member);
    default: return false;
    }
}
