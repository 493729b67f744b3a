/*
 * Finds one wanted file inside a packed file and gives its bytes as a stream that can be sought
 * and measured. Opening sniffs the first bytes for a format and then picks one of three readers:
 * zlib for a single gzip file, a short peeked text held in the member, or libarchive, loaded on
 * demand into one table shared by the whole process. Reading follows the same choice and moves
 * from the peeked text to libarchive when that text runs out. No reader goes backwards, so seeking
 * back and measuring start the member again and read forward. All of them count the bytes given in
 * delivered, which seeking relies on.
 */
#include "packed_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gzip_stream.h"
#include "packed_format.h"
#include "packed_peek.h"
#include "regular_file.h"
#include "text_scan.h"

namespace {

// libarchive is loaded when a packed file is first read past the bytes a
// peek reads without it, so that a run over plain lists, or plain lists
// beside archives, does not pay for loading it and the libraries it brings
// (zstd, xml2, icu ...).
const char kArchiveLibrary[] = "libarchive.so.13";

// The shape shared by the library's calls that switch on a format or a filter, so that
// supportFormat can take a filter as an argument.
typedef int (*SupportCall)(archive *);

// The types are taken from the library's header with decltype, which names the functions without
// making the program link to them. Being static, the table starts zeroed: neither tried nor
// loaded.
struct ArchiveCalls {
    bool tried, loaded;
    char failure[PACKED_TEXT_SIZE]; // the loader's words when it could not
    decltype(&::archive_read_new) readNew;
    decltype(&::archive_read_open_fd) openFd;
    decltype(&::archive_read_next_header) nextHeader;
    decltype(&::archive_read_data_block) readDataBlock;
    decltype(&::archive_read_free) readFree;
    decltype(&::archive_error_string) errorString;
    decltype(&::archive_errno) errorNumber;
    decltype(&::archive_format) format;
    decltype(&::archive_entry_filetype) entryFiletype;
    decltype(&::archive_entry_pathname) entryPathname;
    decltype(&::archive_entry_size_is_set) entrySizeIsSet;
    decltype(&::archive_entry_size) entrySize;
    SupportCall zip, tar, raw, sevenZip, rar, rar5, lha, cab;
    SupportCall gzip, xz, bzip2, zstd, lzip, lzma;
};

ArchiveCalls calls;

// Looks up one function and stores it in the table. False when the library lacks it.
template <typename Function> bool bind(void *library, Function *function, const char *name) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

// Stops at the first name that is missing, so the loader's words, taken just afterwards, are about
// that name. One missing function makes the whole library count as not loaded, so code that runs
// after archiveLibrary() returned true may use any pointer in the table.
bool bindArchiveCalls(void *library) {
    return bind(library, &calls.readNew, "archive_read_new") &&
           bind(library, &calls.openFd, "archive_read_open_fd") &&
           bind(library, &calls.nextHeader, "archive_read_next_header") &&
           bind(library, &calls.readDataBlock, "archive_read_data_block") &&
           bind(library, &calls.readFree, "archive_read_free") &&
           bind(library, &calls.errorString, "archive_error_string") &&
           bind(library, &calls.errorNumber, "archive_errno") &&
           bind(library, &calls.format, "archive_format") &&
           bind(library, &calls.entryFiletype, "archive_entry_filetype") &&
           bind(library, &calls.entryPathname, "archive_entry_pathname") &&
           bind(library, &calls.entrySizeIsSet, "archive_entry_size_is_set") &&
           bind(library, &calls.entrySize, "archive_entry_size") &&
           bind(library, &calls.zip, "archive_read_support_format_zip_streamable") &&
           bind(library, &calls.tar, "archive_read_support_format_tar") &&
           bind(library, &calls.raw, "archive_read_support_format_raw") &&
           bind(library, &calls.sevenZip, "archive_read_support_format_7zip") &&
           bind(library, &calls.rar, "archive_read_support_format_rar") &&
           bind(library, &calls.rar5, "archive_read_support_format_rar5") &&
           bind(library, &calls.lha, "archive_read_support_format_lha") &&
           bind(library, &calls.cab, "archive_read_support_format_cab") &&
           bind(library, &calls.gzip, "archive_read_support_filter_gzip") &&
           bind(library, &calls.xz, "archive_read_support_filter_xz") &&
           bind(library, &calls.bzip2, "archive_read_support_filter_bzip2") &&
           bind(library, &calls.zstd, "archive_read_support_filter_zstd") &&
           bind(library, &calls.lzip, "archive_read_support_filter_lzip") &&
           bind(library, &calls.lzma, "archive_read_support_filter_lzma");
}

// dlerror() clears its message as it returns it, so the words are copied here once and kept for
// each later caller.
void noteLoaderFailure() {
    const char *words = dlerror();
    std::snprintf(calls.failure, sizeof calls.failure, "%s",
                  words ? words : "the archive library cannot be loaded");
}

// Loads the library at the first call and gives the remembered answer from then on, a failure
// included: it is not tried again in the same process. Once bound, the library stays open, since
// the table points into it.
bool archiveLibrary() {
    if (calls.tried)
        return calls.loaded;
    calls.tried = true;
    // The loader's words are taken before anything else is loaded.
    void *library = dlopen(kArchiveLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library || !bindArchiveCalls(library)) {
        noteLoaderFailure();
        return false;
    }
    calls.loaded = true;
    return true;
}

// A full block is also the scratch size for seeking and measuring. A peek asks the file for
// smaller blocks, as it wants little of the text. The sniffed bytes must reach past the tar magic,
// which ends at 257 + 5 = 262.
enum {
    FULL_BLOCK_SIZE = 64 * 1024,
    PEEK_BLOCK_SIZE = 4 * 1024,
    SNIFF_SIZE = 512,
};

// The method mark stands at bytes 2 to 6, as in "-lh5-" or "-lz4-"; byte 5 may be anything. Index
// 6 is the last one read, hence the least length of 7.
bool isLhaHeader(const unsigned char *bytes, std::size_t length) {
    return length >= 7 && bytes[2] == '-' && bytes[3] == 'l' &&
           (bytes[4] == 'h' || bytes[4] == 'z') && bytes[6] == '-';
}

// Sets reader up for the one format that the file's first bytes call for.
void supportFormat(archive *reader, PackedFormat format) {
    // What a filter unpacks may be a tar archive or just one file, so both formats are offered:
    // raw presents a text that is no archive as a single member.
    auto compressed = [reader](SupportCall filter) {
        filter(reader);
        calls.tar(reader);
        calls.raw(reader);
    };
    switch (format) {
    // The streamable reader goes by the local headers in file order and does not need the
    // directory at the archive's end.
    case PACKED_ZIP: calls.zip(reader); break;
    case PACKED_GZIP: compressed(calls.gzip); break;
    case PACKED_XZ: compressed(calls.xz); break;
    case PACKED_BZIP2: compressed(calls.bzip2); break;
    case PACKED_ZSTD: compressed(calls.zstd); break;
    case PACKED_LZIP: compressed(calls.lzip); break;
    case PACKED_LZMA: compressed(calls.lzma); break;
    case PACKED_7ZIP: calls.sevenZip(reader); break;
    // The sniffed signature is common to both generations of RAR, which the library reads with
    // separate readers, so both are switched on.
    case PACKED_RAR:
        calls.rar(reader);
        calls.rar5(reader);
        break;
    case PACKED_LHA: calls.lha(reader); break;
    case PACKED_CAB: calls.cab(reader); break;
    case PACKED_TAR: calls.tar(reader); break;
    // openPackedMember settles these three before a reader is made; they are listed so that the
    // switch names each format.
    case PACKED_NO_ARCHIVE:
    case PACKED_ARC:
    case PACKED_ARJ: break;
    }
}

// A failure of the system under the library (a read that failed), rather
// than of the archive: named as the system names it.
bool isSystemFailure(int error) {
    // The library puts its own findings under EILSEQ, EINVAL or a negative number, and its own
    // words say more about those than strerror would. EIO from a failed read, in contrast, is
    // named by the system.
    return error > 0 && error != EILSEQ && error != EINVAL && error != ENOMEM;
}

// The library's words for the reader's last failure, without a line end:
// the system's for a failure of the system.
void noteFailure(PackedMember *member, archive *reader) {
    const char *words = reader ? calls.errorString(reader) : nullptr;
    if (reader && isSystemFailure(calls.errorNumber(reader)))
        words = std::strerror(calls.errorNumber(reader));
    std::snprintf(member->failure, sizeof member->failure, "%s",
                  words && *words ? words : "Damaged archive");
    // The callers print the words within a line of their own, so words ending in CR LF lose both
    // bytes.
    std::size_t length = std::strlen(member->failure);
    while (length > 0 &&
           (member->failure[length - 1] == '\n' || member->failure[length - 1] == '\r'))
        member->failure[--length] = '\0';
}

// Moves to the wanted member: the first regular file that the rule takes.
// Returns its entry, or NULL: *readable says whether the archive could be
// read.
archive_entry *findMember(PackedMember *member, archive *reader, bool *readable) {
    archive_entry *entry = nullptr;
    *readable = true;
    for (;;) {
        // Asking for the next header also skips whatever data of the previous entry was not read.
        int status = calls.nextHeader(reader, &entry);
        if (status == ARCHIVE_EOF)
            return nullptr;
        // A warning still leaves a usable entry, so the search goes on with it. Any other status
        // ends the search as unreadable, while the end of the archive above leaves *readable true:
        // the archive was sound but held no wanted member.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            *readable = false;
            return nullptr;
        }
        if (calls.entryFiletype(entry) != AE_IFREG)
            continue;
        // The library may have no name to give, which then counts as "". The rule sees the last
        // component alone, so "lists/a.txt" is judged as "a.txt"; without a rule the first regular
        // file is taken.
        const char *pathname = calls.entryPathname(entry);
        const char *name = lastPathComponent(pathname ? pathname : "");
        if (!member->rule || member->rule(name, member->context)) {
            std::snprintf(member->member, sizeof member->member, "%s", name);
            return entry;
        }
    }
}

// Clears the pointer too, so that a second call does nothing and readPackedMember can tell that
// there is no reader.
void freeReader(PackedMember *member) {
    if (member->archive)
        calls.readFree(static_cast<archive *>(member->archive));
    member->archive = nullptr;
}

// Reads the archive from its start up to the wanted member.
PackedOpen startMember(PackedMember *member) {
    // Everything left from an earlier pass is dropped first: block points into memory of the old
    // reader, and a held failure belongs to the old position.
    freeReader(member);
    member->delivered = 0;
    member->block = nullptr;
    member->blockLeft = 0;
    member->failureHeld = false;
    // The library reads from the descriptor's own position, which an earlier pass has moved; the
    // gzip reader reads at offsets and needs no such step.
    if (lseek(member->descriptor, 0, SEEK_SET) < 0)
        return PACKED_SYSTEM_ERROR;
    archive *reader = calls.readNew();
    if (!reader) {
        errno = ENOMEM;
        return PACKED_SYSTEM_ERROR;
    }
    // Stored before anything can fail, so that freeReader releases it on each path below.
    member->archive = reader;
    supportFormat(reader, member->format);
    bool readable = true;
    archive_entry *entry = nullptr;
    if (calls.openFd(reader, member->descriptor,
                     member->peek ? PEEK_BLOCK_SIZE : FULL_BLOCK_SIZE) == ARCHIVE_OK)
        entry = findMember(member, reader, &readable);
    else
        readable = false;
    // Three outcomes meet here. A readable archive without a wanted member is PACKED_NOT_ONE; an
    // unreadable one is PACKED_UNREADABLE; but a file sniffed as lzma in which the library found
    // no format at all is taken as no archive, so PACKED_NOT_ONE again.
    if (!entry) {
        // The first bytes named the format: what the library cannot read is
        // damaged, but for the weak mark of a bare lzma stream.
        bool recognised = calls.format(reader) != 0 || member->format != PACKED_LZMA;
        if (!readable && recognised)
            noteFailure(member, reader);
        // Must come after noteFailure, as the library's words belong to the reader.
        freeReader(member);
        return !readable && recognised ? PACKED_UNREADABLE : PACKED_NOT_ONE;
    }
    // -1 stands for a size that the archive does not state; packedMemberSize then counts it.
    member->knownSize = calls.entrySizeIsSet(entry) ? calls.entrySize(entry) : -1;
    return PACKED_OPENED;
}

// Opens a single gzip file's text with zlib. *tar says when its text is a
// tar archive, which is the library's to read.
PackedOpen openGzipMember(PackedMember *member, bool *tar) {
    *tar = false;
    // Made on the heap because member->gzip keeps it after this returns; on any result but
    // PACKED_OPENED it is freed here and member->gzip is left unset.
    GzipStream *stream = static_cast<GzipStream *>(std::malloc(sizeof(GzipStream)));
    if (!stream) {
        errno = ENOMEM;
        return PACKED_SYSTEM_ERROR;
    }
    GzipOpen opened = openGzipStream(stream, member->descriptor);
    PackedOpen result = PACKED_OPENED;
    if (opened != GZIP_OPENED) {
        // Words decide the result: zlib that cannot be loaded sets ENOSYS but has words too, so it
        // is PACKED_UNREADABLE. Without words, errno is the explanation.
        std::snprintf(member->failure, sizeof member->failure, "%s", stream->failure);
        result = member->failure[0] ? PACKED_UNREADABLE : PACKED_SYSTEM_ERROR;
    } else if (beginsTarArchive(stream->head, stream->headLength)) {
        *tar = true;
        result = PACKED_NOT_ONE;
    } else {
        // The name is set before the rule is asked, so the rule judges a nameless file as "data",
        // the name it would have through the library.
        std::snprintf(member->member, sizeof member->member, "%s",
                      stream->name[0] ? stream->name : kUnnamedMember);
        if (member->rule && !member->rule(member->member, member->context))
            result = PACKED_NOT_ONE;
    }
    if (result == PACKED_OPENED) {
        member->gzip = stream;
        // The length in a gzip trailer is kept modulo 2^32 and covers one gzip member, so it is
        // not taken as the size of the text.
        member->knownSize = -1;
        member->delivered = 0;
        return result;
    }
    // Closing and freeing may change errno, which the caller needs for PACKED_SYSTEM_ERROR.
    int error = errno;
    if (opened == GZIP_OPENED)
        closeGzipStream(stream);
    std::free(stream);
    errno = error;
    return result;
}

// Reads the member from its start again.
PackedOpen restartMember(PackedMember *member) {
    if (!member->gzip)
        return startMember(member);
    // The stream's memory is used again: it is closed, then opened afresh at the start of the
    // file.
    closeGzipStream(member->gzip);
    member->delivered = 0;
    if (openGzipStream(member->gzip, member->descriptor) == GZIP_OPENED)
        return PACKED_OPENED;
    // A stream that failed to open needs no closing, just freeing. With the pointer cleared, later
    // reads find neither stream nor reader and fail, and closePackedMember does not release it
    // twice.
    std::snprintf(member->failure, sizeof member->failure, "%s", member->gzip->failure);
    std::free(member->gzip);
    member->gzip = nullptr;
    return PACKED_UNREADABLE;
}

} // namespace

// Goes from strong marks to weak ones, the first match winning. Each test checks length before it
// looks at a byte, so a short or empty file is simply PACKED_NO_ARCHIVE.
PackedFormat packedFormatOf(const unsigned char *bytes, std::size_t length) {
    // Lengths are stated because a magic may hold a zero byte, where strlen would stop. The xz
    // literal is split since "\xFD7" would be read as one longer hex escape.
    const struct {
        const char *magic;
        std::size_t length;
        PackedFormat format;
    } kMagics[] = {
        {kZipLocalHeader, ZIP_SIGNATURE_SIZE, PACKED_ZIP},
        {"PK\x05\x06", 4, PACKED_ZIP},
        {"PK\x07\x08", 4, PACKED_ZIP},
        {kGzipMagic, sizeof kGzipMagic - 1, PACKED_GZIP},
        {"\xFD"
         "7zXZ\x00",
         6, PACKED_XZ},
        {"BZh", 3, PACKED_BZIP2},
        {"\x28\xB5\x2F\xFD", 4, PACKED_ZSTD},
        {"LZIP", 4, PACKED_LZIP},
        {"7z\xBC\xAF\x27\x1C", 6, PACKED_7ZIP},
        {"Rar!\x1A\x07", 6, PACKED_RAR},
        {"MSCF", 4, PACKED_CAB},
        {"\x60\xEA", 2, PACKED_ARJ},
    };
    for (const auto &known : kMagics) {
        if (beginsWithMagic(bytes, length, known.magic, known.length))
            return known.format;
    }
    // The second byte must lie in 1 to 0x1F: 1A 08 passes, 1A 00 and 1A 20 do not.
    if (length >= 2 && bytes[0] == 0x1A && bytes[1] >= 1 && bytes[1] <= 0x1F)
        return PACKED_ARC;
    if (isLhaHeader(bytes, length))
        return PACKED_LHA;
    // Goes by the magic alone, unlike isTarHeader, which also accepts a checksum that holds.
    if (length >= TAR_MAGIC_AT + TAR_MAGIC_SIZE &&
        std::memcmp(bytes + TAR_MAGIC_AT, kTarMagic, TAR_MAGIC_SIZE) == 0)
        return PACKED_TAR;
    // The weakest mark, so it is tried last; 13 bytes is the size of a bare lzma header.
    // startMember allows for a wrong guess here.
    if (length >= 13 && bytes[0] == 0x5D && bytes[1] == 0 && bytes[2] == 0)
        return PACKED_LZMA;
    return PACKED_NO_ARCHIVE;
}

// Leaves the descriptor open just for PACKED_OPENED; on any other result it is closed and set to
// -1. The order of the branches matters: each cheaper way is tried before the archive library is
// loaded.
PackedOpen openPackedMember(PackedMember *member, const char *path, MemberRule rule,
                            const void *context, bool peek) {
    *member = PackedMember{};
    member->descriptor = -1;
    member->rule = rule;
    member->context = context;
    member->peek = peek;
    RegularFileOpen opened;
    int descriptor = openRegularFile(path, &opened);
    if (descriptor < 0) {
        // A path that is there but is no regular file is reported as EINVAL.
        if (opened == REGULAR_FILE_OTHER)
            errno = EINVAL;
        return PACKED_SYSTEM_ERROR;
    }
    unsigned char first[SNIFF_SIZE];
    // Reads at an offset, so the descriptor's own position stays put.
    ssize_t length = pread(descriptor, first, sizeof first, 0);
    if (length < 0) {
        int saved = errno;
        close(descriptor);
        errno = saved;
        return PACKED_SYSTEM_ERROR;
    }
    member->descriptor = descriptor;
    member->format = packedFormatOf(first, static_cast<std::size_t>(length));
    PackedOpen result = PACKED_NOT_ONE;
    // A single gzip file is zlib's; a tar archive in one is read as others.
    bool tar = false;
    bool gzip = member->format == PACKED_GZIP;
    if (gzip)
        result = openGzipMember(member, &tar);
    // The result of openGzipMember stands, its failures included. A tar archive inside gzip goes
    // on to the branches below, where the peek or the library reads it.
    if (gzip && !tar) {
        // Read by zlib, or no member that rule takes.
    } else if (member->format == PACKED_ARC || member->format == PACKED_ARJ) {
        std::snprintf(member->failure, sizeof member->failure, "%s archives are not read",
                      member->format == PACKED_ARC ? "ARC" : "ARJ");
        result = PACKED_UNREADABLE;
    } else if (peek &&
               peekPackedMember(descriptor, member->format, rule, context, member->peekedText,
                                &member->peekedLength, member->member)) {
        member->peeked = true;
        result = PACKED_OPENED;
    } else if (member->format != PACKED_NO_ARCHIVE && !archiveLibrary()) {
        std::snprintf(member->failure, sizeof member->failure, "%s", calls.failure);
        result = PACKED_UNREADABLE;
    } else if (member->format != PACKED_NO_ARCHIVE) {
        result = startMember(member);
    }
    // close() may change errno, so the reason for the failure is kept across it.
    if (result != PACKED_OPENED) {
        int saved = errno;
        close(descriptor);
        member->descriptor = -1;
        errno = saved;
    }
    return result;
}

namespace {

// Goes on from the peeked bytes with the archive library: the member read
// again up to them.
bool leavePeek(PackedMember *member) {
    // Cleared before seekPackedMember is called below, which would otherwise come back here
    // without end.
    member->peeked = false;
    // startMember sets delivered to 0, so the position is saved first. After 4,000 peeked bytes,
    // the library starts at 0 and the seek reads and drops 4,000 before new text is given.
    int64_t delivered = member->delivered;
    if (!archiveLibrary()) {
        std::snprintf(member->failure, sizeof member->failure, "%s", calls.failure);
        return false;
    }
    return startMember(member) == PACKED_OPENED && seekPackedMember(member, delivered);
}

} // namespace

namespace {

// Takes the library's next block of the member. Returns 1, 0 at the
// member's end, -1 on a failure; a failure stated with the block's bytes is
// held until they are given.
long nextBlock(PackedMember *member, archive *reader) {
    const void *bytes = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    int status = calls.readDataBlock(reader, &bytes, &size, &offset);
    if (status == ARCHIVE_EOF)
        return 0;
    if (status != ARCHIVE_OK) {
        noteFailure(member, reader);
        // A warning that comes with bytes is not fatal yet: the bytes are handed out, and
        // readPackedMember fails when it next needs a block.
        if (status != ARCHIVE_WARN || size == 0)
            return -1;
        member->failureHeld = true;
    }
    // The bytes stay the library's and are not copied here; they must be used up before the next
    // block is asked for.
    member->block = static_cast<const char *>(bytes);
    member->blockLeft = size;
    return 1;
}

// With errno 0 the caller looks for the reason in member->failure, as with readGzipStream.
long failed() {
    errno = 0;
    return -1;
}

} // namespace

// Returns the bytes given, 0 at the member's end, -1 on a failure. It may give fewer than room
// with more to come, as it does not join blocks.
long readPackedMember(PackedMember *member, char *data, std::size_t room) {
    if (member->gzip) {
        long count = readGzipStream(member->gzip, data, room);
        if (count < 0 && errno == 0)
            std::snprintf(member->failure, sizeof member->failure, "%s", member->gzip->failure);
        if (count > 0)
            member->delivered += count;
        return count;
    }
    if (member->peeked) {
        // With 1,000 bytes peeked, 900 delivered and room for 4,096, this gives the last 100; the
        // next call finds none left and goes on with the library from 1,000.
        std::size_t left = member->peekedLength - static_cast<std::size_t>(member->delivered);
        if (left > 0) {
            std::size_t given = room < left ? room : left;
            std::memcpy(data, member->peekedText + member->delivered, given);
            member->delivered += static_cast<int64_t>(given);
            return static_cast<long>(given);
        }
        if (!leavePeek(member))
            return failed();
    }
    archive *reader = static_cast<archive *>(member->archive);
    // No reader is left after a restart that failed.
    if (!reader)
        return failed();
    // A loop, because the library may return an empty block before the member's end, and a count
    // of 0 would look like that end.
    while (member->blockLeft == 0) {
        if (member->failureHeld)
            return failed();
        long taken = nextBlock(member, reader);
        if (taken < 0)
            return failed();
        if (taken == 0)
            break; // the member's end
    }
    std::size_t count = room < member->blockLeft ? room : member->blockLeft;
    // At the member's end block may still be null, which memcpy must not be given even for no
    // bytes.
    if (count > 0)
        std::memcpy(data, member->block, count);
    member->block += count;
    member->blockLeft -= count;
    member->delivered += static_cast<int64_t>(count);
    return static_cast<long>(count);
}

// Moves to offset by reading and dropping text, from the start again when offset lies behind.
// Reaching the exact end succeeds; an offset past it is false, since the read there gives 0. From
// 0 to 170,000 the most asked for at a time is 65,536, and 38,928 is left after two full reads.
bool seekPackedMember(PackedMember *member, int64_t offset) {
    if (member->peeked && !leavePeek(member))
        return false;
    if (offset < member->delivered && restartMember(member) != PACKED_OPENED)
        return false;
    char scratch[FULL_BLOCK_SIZE];
    while (member->delivered < offset) {
        int64_t left = offset - member->delivered;
        std::size_t room = left < static_cast<int64_t>(sizeof scratch)
                               ? static_cast<std::size_t>(left)
                               : sizeof scratch;
        if (readPackedMember(member, scratch, room) <= 0)
            return false;
    }
    return true;
}

// The stated size when there is one; otherwise the whole text is read and counted, and the
// position put back. That costs up to two passes over the member. -1 on a failure.
int64_t packedMemberSize(PackedMember *member) {
    // The peek sets no size; startMember, called through leavePeek, does.
    if (member->peeked && !leavePeek(member))
        return -1;
    if (member->knownSize >= 0)
        return member->knownSize;
    int64_t position = member->delivered;
    if (restartMember(member) != PACKED_OPENED)
        return -1;
    char scratch[FULL_BLOCK_SIZE];
    long count;
    while ((count = readPackedMember(member, scratch, sizeof scratch)) > 0) {
    }
    int64_t size = count < 0 ? -1 : member->delivered;
    if (!seekPackedMember(member, position))
        return -1;
    // Stored after the seek, because a restart by startMember sets knownSize anew. A failed count
    // stores -1, so the next call counts again.
    member->knownSize = size;
    return size;
}

// Does no harm when repeated or after a failed open: the pointers are null and the descriptor is
// -1, and the result is then 0.
int closePackedMember(PackedMember *member) {
    freeReader(member);
    if (member->gzip) {
        closeGzipStream(member->gzip);
        std::free(member->gzip);
        member->gzip = nullptr;
    }
    // The library was lent the descriptor and does not close it, so it is closed here, after the
    // readers that use it are gone.
    int closed = member->descriptor >= 0 ? close(member->descriptor) : 0;
    member->descriptor = -1;
    return closed == 0 ? 0 : -1;
}

// Loads the library if nothing has yet. Returns NULL when it can be used, otherwise words in the
// shared table, which the caller must not free.
const char *packedLibraryFailure() {
    return archiveLibrary() ? nullptr : calls.failure;
}
