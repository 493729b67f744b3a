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
};

// A ZIP member's local header begins with it.
inline constexpr char kZipLocalHeader[] = "PK\x03\x04";
// A gzip file begins with it.
inline constexpr char kGzipMagic[] = "\x1F\x8B";
// A POSIX tar header holds it at TAR_MAGIC_AT.
inline constexpr char kTarMagic[] = "ustar";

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

#endif
