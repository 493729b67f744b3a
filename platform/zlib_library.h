// zlib, loaded when a packed list is first looked into (a run over plain
// lists never loads it): its inflate for the first bytes of ZIP and gzip
// lists, and its CRC-32 for a gzip file's check.
#ifndef PLATFORM_ZLIB_LIBRARY_H
#define PLATFORM_ZLIB_LIBRARY_H

#include <zlib.h>

struct ZlibCalls {
    decltype(&::inflateInit2_) initInflate;
    decltype(&::inflate) inflate;
    decltype(&::inflateEnd) inflateEnd;
    decltype(&::crc32) crc32;
};

// zlib's calls, or NULL when it cannot be loaded.
const ZlibCalls *zlibLibrary();

#endif
