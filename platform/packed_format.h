// The shapes of the packed files that are read byte by byte here: a ZIP
// member's local header, a gzip file's header and trailer, a tar header's
// magic. Their numbers are little-endian.
#ifndef PLATFORM_PACKED_FORMAT_H
#define PLATFORM_PACKED_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

enum {
    ZIP_SIGNATURE_SIZE = 4,
    ZIP_LOCAL_HEADER_SIZE = 30,
    GZIP_TRAILER_SIZE = 8,      // the text's CRC-32, then its length modulo 2^32
    GZIP_TRAILER_CRC_AT = 0,    // in the trailer
    GZIP_TRAILER_LENGTH_AT = 4, // in the trailer
    TAR_MAGIC_AT = 257,
    TAR_MAGIC_SIZE = 5,
    TAR_BLOCK_SIZE = 512,
    TAR_CHECKSUM_AT = 148,
    TAR_CHECKSUM_SIZE = 8,
};

// A ZIP member's local header begins with it.
inline constexpr char kZipLocalHeader[] = "PK\x03\x04";
// A gzip file begins with it.
inline constexpr char kGzipMagic[] = "\x1F\x8B";
// A POSIX tar header holds it at TAR_MAGIC_AT.
inline constexpr char kTarMagic[] = "ustar";
// The name the archive library gives a single packed file that keeps none.
inline constexpr char kUnnamedMember[] = "data";

inline uint32_t little16(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

inline uint32_t little32(const unsigned char *p) {
    return little16(p) | little16(p + 2) << 16;
}

// True when the first length bytes of a file begin with magic (size bytes).
inline bool beginsWithMagic(const unsigned char *bytes, std::size_t length, const char *magic,
                            std::size_t size) {
    return length >= size && std::memcmp(bytes, magic, size) == 0;
}

// True when block (TAR_BLOCK_SIZE bytes) is a tar header: its magic, or a
// checksum that holds (counted with unsigned or signed bytes).
inline bool isTarHeader(const char *block) {
    if (std::memcmp(block + TAR_MAGIC_AT, kTarMagic, TAR_MAGIC_SIZE) == 0)
        return true;
    long unsignedSum = 0, signedSum = 0;
    for (std::size_t i = 0; i < TAR_BLOCK_SIZE; ++i) {
        bool checksum = i >= TAR_CHECKSUM_AT && i < TAR_CHECKSUM_AT + TAR_CHECKSUM_SIZE;
        unsignedSum += checksum ? ' ' : static_cast<unsigned char>(block[i]);
        signedSum += checksum ? ' ' : static_cast<signed char>(block[i]);
    }
    long stated = 0;
    for (std::size_t i = TAR_CHECKSUM_AT; i < TAR_CHECKSUM_AT + TAR_CHECKSUM_SIZE; ++i) {
        if (block[i] >= '0' && block[i] <= '7')
            stated = stated * 8 + (block[i] - '0');
    }
    return stated == unsignedSum || stated == signedSum;
}

// True when text (its first length bytes) begins a tar archive: a header,
// or the zero block that ends one (an archive of no member is its end).
inline bool beginsTarArchive(const char *text, std::size_t length) {
    if (length < TAR_BLOCK_SIZE)
        return false;
    bool zero = true;
    for (std::size_t i = 0; i < TAR_BLOCK_SIZE && zero; ++i)
        zero = text[i] == '\0';
    return zero || isTarHeader(text);
}

#endif
