// A single file packed with gzip, read as gzip(1) reads it, by zlib: its
// members one after another, each checked by its own CRC-32 and length as
// its end is read, and a text that is gzip'd again read as its inner text,
// each layer checked by its own. A file cut anywhere, its header included,
// is "truncated gzip input"; a header that is no gzip header, data that do
// not decode, and a check that fails each have their own words. A tar
// archive packed with gzip is the archive library's to read.
#ifndef PLATFORM_GZIP_STREAM_H
#define PLATFORM_GZIP_STREAM_H

#include <cstddef>
#include <cstdint>

#include "packed_member.h"

enum { GZIP_HEAD_SIZE = PACKED_PEEK_SIZE };

struct GzipLayer;
struct InflateCalls;

struct GzipStream {
    const InflateCalls *zlib; // zlib's calls, once loaded
    int descriptor;
    int64_t offset;            // of the next byte of the file to be read
    int layerCount;            // the file's own, then one for each time its text is gzip'd again
    GzipLayer *layers;         // as many as GZIP_MAX_LAYERS, made when opened
    char head[GZIP_HEAD_SIZE]; // the text's first bytes, read when opened
    std::size_t headLength, headGiven;
    bool failureHeld; // reading failed after the head's first line: it fails after the head
    int heldError;    // its errno (0: failure says why)
    char name[PACKED_NAME_SIZE];    // the name the innermost layer keeps, or ""
    char failure[PACKED_TEXT_SIZE]; // the words for a failure, or ""
};

enum GzipOpen {
    GZIP_OPENED,
    GZIP_DAMAGED,      // failure says why
    GZIP_SYSTEM_ERROR, // errno says why (zlib that cannot be loaded: ENOSYS, with failure)
};

// Opens the gzip file at descriptor (read at offsets, the descriptor's own
// left alone) and reads its text's first bytes into head: up to
// GZIP_HEAD_SIZE, fewer for a shorter text or one damaged after its first
// line, whose failure then comes when reading reaches it. Nothing needs
// closing but after GZIP_OPENED.
GzipOpen openGzipStream(GzipStream *stream, int descriptor);

// Returns the text's next bytes (the head first), 0 at its end, -1 on a
// failure (errno, or errno 0 and failure).
long readGzipStream(GzipStream *stream, char *data, std::size_t room);

void closeGzipStream(GzipStream *stream);

#endif
