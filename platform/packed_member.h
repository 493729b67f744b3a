// Packed nodelists: a member of an archive (ZIP, 7-Zip, RAR, LHA, CAB, tar)
// or a single compressed file (gzip, xz, bzip2, zstd, lzip, lzma), read as
// it stands, without unpacking it to disk. A single gzip file is read by
// zlib (gzip_stream.h); anything else by the archive library, loaded when a
// packed file is first read, with only the reader that the file's first
// bytes call for set up. A gzip file's CRC-32 and length and a ZIP member's
// CRC are checked when reading reaches them; a failure is a read error in
// the archive library's words or ours.
#ifndef PLATFORM_PACKED_MEMBER_H
#define PLATFORM_PACKED_MEMBER_H

#include <cstddef>
#include <cstdint>

enum {
    PACKED_NAME_SIZE = 256, // a member's bare name and its terminator
    PACKED_TEXT_SIZE = 256, // a failure's words
    PACKED_PEEK_SIZE = 512, // the bytes a peek reads without the library: a first line
};

// What a file's first bytes say it is.
enum PackedFormat {
    PACKED_NO_ARCHIVE,
    PACKED_ZIP,
    PACKED_GZIP,
    PACKED_XZ,
    PACKED_BZIP2,
    PACKED_ZSTD,
    PACKED_LZIP,
    PACKED_LZMA,
    PACKED_7ZIP,
    PACKED_RAR,
    PACKED_LHA,
    PACKED_CAB,
    PACKED_TAR,
    PACKED_ARC, // known, not read
    PACKED_ARJ, // known, not read
};

// The format that bytes (the first length bytes of a file) begin.
PackedFormat packedFormatOf(const unsigned char *bytes, std::size_t length);

// Decides by a member's bare name (after its last "/") whether it is the
// member wanted.
typedef bool (*MemberRule)(const char *bareName, const void *context);

struct PackedMember {
    int descriptor;
    PackedFormat format;
    void *archive;            // the archive library's reader
    bool peek;                // read in small blocks, for a first line
    bool peeked;              // the first bytes stand in peekedText, read without the library
    std::size_t peekedLength; // how many: fewer than its size for a short or damaged member
    MemberRule rule;
    const void *context;
    struct GzipStream *gzip; // a single gzip file, read by zlib rather than the library
    int64_t delivered;       // bytes given since the member was opened or moved
    int64_t knownSize;       // the member's size where the archive gives it, or -1
    const char *block;       // the library's block being given, and what is left of it
    std::size_t blockLeft;
    bool failureHeld;              // the library failed with the block: failure comes after it
    char member[PACKED_NAME_SIZE]; // the member's bare name
    char failure[PACKED_TEXT_SIZE];
    char peekedText[PACKED_PEEK_SIZE];
};

enum PackedOpen {
    PACKED_OPENED,
    PACKED_NOT_ONE,      // no archive at all, or no member of it is wanted
    PACKED_UNREADABLE,   // damaged, of a format not read, or no archive library: failure
    PACKED_SYSTEM_ERROR, // the file cannot be opened or read: errno
};

// Opens the first regular member of the archive at path that rule accepts
// (NULL: the first regular member), its bare name in member->member; peek
// reads it in small blocks, and its first bytes (PACKED_PEEK_SIZE, fewer
// for a short or damaged member) without the archive library where it can. On PACKED_UNREADABLE,
// member->failure holds the reason; nothing needs closing after anything but PACKED_OPENED.
PackedOpen openPackedMember(PackedMember *member, const char *path, MemberRule rule,
                            const void *context, bool peek);

// Returns the bytes read, 0 at the member's end, -1 on a failure (errno, or
// errno 0 and member->failure). A failure that the library states with the
// last bytes of a member (a ZIP member's CRC) comes after those bytes, where
// reading reaches it.
long readPackedMember(PackedMember *member, char *data, std::size_t room);

// Makes the next read start at offset of the member (going back reads it
// again from its start). False when it cannot.
bool seekPackedMember(PackedMember *member, int64_t offset);

// The member's size in bytes, or -1.
int64_t packedMemberSize(PackedMember *member);

// Returns 0, or -1 when closing fails.
int closePackedMember(PackedMember *member);

// NULL when the archive library can be loaded (it is, if it was not yet),
// else the loader's words.
const char *packedLibraryFailure();

#endif
