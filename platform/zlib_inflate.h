// zlib's inflate and CRC-32, had from zlib as it is loaded (zlib_library.h),
// for the readers of deflated data: the gzip reader and the peek of a ZIP
// member or a tar archive packed with gzip. Needs zlib's header.
#ifndef PLATFORM_ZLIB_INFLATE_H
#define PLATFORM_ZLIB_INFLATE_H

#include <zlib.h>

#include "zlib_library.h"

struct InflateCalls {
    decltype(&::inflateInit2_) start;
    decltype(&::inflate) inflate;
    decltype(&::inflateReset) reset;
    decltype(&::inflateEnd) end;
    ZlibCrc32 crc32;
};

// The calls, or NULL when zlib (or one of them) cannot be loaded.
inline const InflateCalls *inflateCalls() {
    static InflateCalls calls;
    static bool tried, bound;
    if (!tried) {
        tried = true;
        calls.start = reinterpret_cast<decltype(calls.start)>(zlibFunction("inflateInit2_"));
        calls.inflate = reinterpret_cast<decltype(calls.inflate)>(zlibFunction("inflate"));
        calls.reset = reinterpret_cast<decltype(calls.reset)>(zlibFunction("inflateReset"));
        calls.end = reinterpret_cast<decltype(calls.end)>(zlibFunction("inflateEnd"));
        calls.crc32 = reinterpret_cast<ZlibCrc32>(zlibFunction("crc32"));
        bound = calls.start && calls.inflate && calls.reset && calls.end && calls.crc32;
    }
    return bound ? &calls : nullptr;
}

#endif
