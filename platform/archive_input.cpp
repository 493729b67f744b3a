/*
 * Lets a nodelist inside a packed file be read like a plain text file, through libarchive loaded
 * at run time. openPackedInput opens the file, moves to its first member that is no directory, and
 * gives the text input a set of functions that read, seek, measure and close that member. They
 * share a PackedMember, whose delivered count is the current position. The reader only runs
 * forward, so going back means building a new one over the same descriptor.
 */
#include "archive_input.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "text_scan.h"

namespace {

// libarchive is loaded when a packed nodelist is first looked into, so that
// a run over plain lists does not pay for loading it and the libraries it
// brings (zstd, xml2, icu ...).
const char kArchiveLibrary[] = "libarchive.so.13";

// decltype only looks at the declarations, so the pointers get the header's exact types without
// linking to the library. They may be called only once loaded is true.
struct ArchiveCalls {
    bool tried, loaded;
    decltype(&::archive_read_new) readNew;
    decltype(&::archive_read_support_filter_all) supportFilterAll;
    decltype(&::archive_read_support_format_all) supportFormatAll;
    decltype(&::archive_read_support_format_raw) supportFormatRaw;
    decltype(&::archive_read_open_fd) openFd;
    decltype(&::archive_read_next_header) nextHeader;
    decltype(&::archive_read_data) readData;
    decltype(&::archive_read_free) readFree;
    decltype(&::archive_error_string) errorString;
    decltype(&::archive_format) format;
    decltype(&::archive_entry_filetype) entryFiletype;
    decltype(&::archive_entry_pathname) entryPathname;
    decltype(&::archive_entry_size_is_set) entrySizeIsSet;
    decltype(&::archive_entry_size) entrySize;
};

ArchiveCalls calls;

// Function is deduced from the pointer to be filled, so the cast gives dlsym's result the right
// type.
template <typename Function> bool bind(void *library, Function *function, const char *name) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

bool archiveLibrary() {
    if (calls.tried)
        return calls.loaded;
    // Set before loading, so a failure is remembered too and later packed files do not try again.
    calls.tried = true;
    // The handle stays open for the rest of the run, since the pointers in calls lead into the
    // library.
    void *library = dlopen(kArchiveLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    // All or nothing: the first name not found leaves loaded false, and newReader then gives no
    // reader.
    calls.loaded = bind(library, &calls.readNew, "archive_read_new") &&
                   bind(library, &calls.supportFilterAll, "archive_read_support_filter_all") &&
                   bind(library, &calls.supportFormatAll, "archive_read_support_format_all") &&
                   bind(library, &calls.supportFormatRaw, "archive_read_support_format_raw") &&
                   bind(library, &calls.openFd, "archive_read_open_fd") &&
                   bind(library, &calls.nextHeader, "archive_read_next_header") &&
                   bind(library, &calls.readData, "archive_read_data") &&
                   bind(library, &calls.readFree, "archive_read_free") &&
                   bind(library, &calls.errorString, "archive_error_string") &&
                   bind(library, &calls.format, "archive_format") &&
                   bind(library, &calls.entryFiletype, "archive_entry_filetype") &&
                   bind(library, &calls.entryPathname, "archive_entry_pathname") &&
                   bind(library, &calls.entrySizeIsSet, "archive_entry_size_is_set") &&
                   bind(library, &calls.entrySize, "archive_entry_size");
    return calls.loaded;
}

// Both the block libarchive reads from the descriptor and the size of the scratch buffers on the
// stack.
enum { ARCHIVE_BLOCK_SIZE = 64 * 1024 };

// The suffixes that name a packed list beside ".Xdd"; a compressed file
// (gzip, xz, bzip2) may hold a single file rather than an archive.
struct PackedSuffix {
    const char *suffix;
    bool compressedFile;
};

const PackedSuffix kPackedSuffixes[] = {
    {".zip", false}, {".gz", true}, {".xz", true}, {".bz2", true}};

// The suffix that path's name ends with, or NULL.
const PackedSuffix *packedSuffixOf(const char *path) {
    std::size_t length = std::strlen(path);
    for (const PackedSuffix &entry : kPackedSuffixes) {
        std::size_t suffixLength = std::strlen(entry.suffix);
        // The length test keeps the start of the comparison inside path. For "list.zip" the length
        // is 8 and the suffix 4, so the comparison begins at the dot.
        if (length >= suffixLength && equalsIgnoringCase(path + length - suffixLength, entry.suffix))
            return &entry;
    }
    return nullptr;
}

// The tests stop at the first that fails, so a short extension is not read past its terminator:
// "Z12" passes, "Z1" fails at its end, and "Z123" fails the last test.
bool letterAndTwoDigits(const char *extension) {
    return isAsciiLetter(extension[0]) && isAsciiDigit(extension[1]) &&
           isAsciiDigit(extension[2]) && extension[3] == '\0';
}

// A single compressed file (gzip, xz, bzip2) is an archive of one member.
bool mayBeSingleFile(const char *path) {
    const PackedSuffix *suffix = packedSuffixOf(path);
    return suffix && suffix->compressedFile;
}

archive *newReader(const char *path) {
    if (!archiveLibrary())
        return nullptr;
    archive *reader = calls.readNew();
    if (!reader)
        return nullptr;
    calls.supportFilterAll(reader);
    calls.supportFormatAll(reader);
    // The raw format accepts any bytes as one member. It is kept to the compressed suffixes, or a
    // plain file misnamed ".zip" would pass for an archive.
    if (mayBeSingleFile(path))
        calls.supportFormatRaw(reader);
    return reader;
}

// A filled errorText is also the mark of damage that memberFailure and peekPackedNodelist test, so
// a text is stored even when the library gives none.
void noteError(PackedMember *member, archive *reader) {
    const char *text = calls.errorString(reader);
    std::snprintf(member->errorText, sizeof member->errorText, "%s",
                  text ? text : "Damaged archive");
}

// Opens the archive over descriptor (from its start) at its first member
// that is no directory. Returns the entry, or NULL: *empty tells an archive
// without such a member from one that cannot be read.
archive_entry *firstMember(archive *reader, int descriptor, bool *empty) {
    *empty = false;
    // An earlier reader leaves the shared descriptor wherever it stopped, so each new one must
    // begin by rewinding it.
    if (lseek(descriptor, 0, SEEK_SET) < 0 ||
        calls.openFd(reader, descriptor, ARCHIVE_BLOCK_SIZE) != ARCHIVE_OK)
        return nullptr;
    archive_entry *entry = nullptr;
    int status;
    do
        status = calls.nextHeader(reader, &entry);
    // A warning still yields a usable entry. The status is tested first because entry is set only
    // when a header was read.
    while ((status == ARCHIVE_OK || status == ARCHIVE_WARN) &&
           calls.entryFiletype(entry) == AE_IFDIR);
    *empty = status == ARCHIVE_EOF;
    return status == ARCHIVE_OK || status == ARCHIVE_WARN ? entry : nullptr;
}

void bareName(const char *pathname, char (&member)[TEXT_MEMBER_NAME_SIZE]) {
    std::snprintf(member, sizeof member, "%s", lastPathComponent(pathname ? pathname : ""));
}

PackedMember *memberOf(void *state) {
    return static_cast<PackedMember *>(state);
}

long readMember(void *state, char *data, std::size_t room) {
    PackedMember *member = memberOf(state);
    archive *reader = static_cast<archive *>(member->archive);
    la_ssize_t count = calls.readData(reader, data, room);
    if (count >= 0) {
        // Every byte read goes through here, skipped ones included, so delivered stays the true
        // position in the member.
        member->delivered += count;
        return static_cast<long>(count);
    }
    noteError(member, reader);
    // The reason is in errorText, so no left-over system error should stand beside it.
    errno = 0;
    return -1;
}

// Puts the member back at position 0 with a new reader. Freeing the old one does not close the
// descriptor, because libarchive does not own one passed to archive_read_open_fd.
bool reopen(PackedMember *member) {
    if (member->archive)
        calls.readFree(static_cast<archive *>(member->archive));
    archive *reader = newReader(member->path);
    member->archive = reader;
    member->delivered = 0;
    bool empty;
    return reader && firstMember(reader, member->descriptor, &empty);
}

// Passes over count bytes of the member.
bool skipMember(PackedMember *member, int64_t count) {
    char scratch[ARCHIVE_BLOCK_SIZE];
    // A count of 150000 is passed over in reads of at most 65536, 65536 and 18928 bytes; a read
    // may return less, and the loop goes on with the rest. A count of 0 reads nothing and
    // succeeds.
    while (count > 0) {
        std::size_t room = count < static_cast<int64_t>(sizeof scratch)
                               ? static_cast<std::size_t>(count)
                               : sizeof scratch;
        long read = readMember(member, scratch, room);
        // The member ending early is a failure as well, so a seek beyond its end returns false.
        if (read <= 0)
            return false;
        count -= read;
    }
    return true;
}

// Moving back means reading the member again from its start.
bool seekMember(void *state, int64_t offset) {
    PackedMember *member = memberOf(state);
    // With 1000 bytes delivered, offset 1500 skips 500 more; offset 400 reopens, which sets
    // delivered to 0, and then skips 400.
    if (offset < member->delivered && !reopen(member))
        return false;
    return skipMember(member, offset - member->delivered);
}

// The size the archive gives, or the bytes counted in a reading of its own.
int64_t memberSize(void *state) {
    PackedMember *member = memberOf(state);
    if (member->knownSize >= 0)
        return member->knownSize;
    // Counting runs to the member's end, so the position is kept to return to afterwards.
    int64_t position = member->delivered;
    if (!reopen(member))
        return -1;
    char scratch[ARCHIVE_BLOCK_SIZE];
    long read;
    while ((read = readMember(member, scratch, sizeof scratch)) > 0) {
    }
    // Taken before reopen sets delivered back to 0.
    int64_t size = read < 0 ? -1 : member->delivered;
    if (!reopen(member) || !skipMember(member, position))
        return -1;
    // Kept, so the member is counted once only. After a failed read this stays -1 and the next
    // call counts again.
    member->knownSize = size;
    return size;
}

int closeMember(void *state) {
    PackedMember *member = memberOf(state);
    if (member->archive)
        calls.readFree(static_cast<archive *>(member->archive));
    // Cleared so that the freed reader is not freed again.
    member->archive = nullptr;
    return close(member->descriptor) == 0 ? 0 : -1;
}

const char *memberFailure(void *state) {
    PackedMember *member = memberOf(state);
    return member->errorText[0] ? member->errorText : nullptr;
}

const TextSource kMemberSource = {readMember, seekMember, memberSize, closeMember, memberFailure};

} // namespace

// The whole rest after the stem must be a packed extension. With the stem "nodelist",
// "NODELIST.Z12" and "nodelist.zip" pass, while "nodelist.123" and "nodelist.tar.gz" do not.
bool isPackedName(const char *name, const char *stem, std::size_t stemLength) {
    if (!beginsWithIgnoringCase(name, stem, stemLength))
        return false;
    const char *rest = name + stemLength;
    if (rest[0] != '.')
        return false;
    if (letterAndTwoDigits(rest + 1))
        return true;
    for (const PackedSuffix &entry : kPackedSuffixes) {
        if (equalsIgnoringCase(rest, entry.suffix))
            return true;
    }
    return false;
}

bool looksPacked(const char *path) {
    const char *name = lastPathComponent(path);
    const char *dot = std::strrchr(name, '.');
    // The name serves as its own stem up to its last dot, so only the extension decides. A name
    // that is nothing but an extension, such as ".zip", is refused.
    return dot && dot != name && isPackedName(name, name, static_cast<std::size_t>(dot - name));
}

PackedLook peekPackedNodelist(const char *path, char (&member)[TEXT_MEMBER_NAME_SIZE],
                              char *firstLine, std::size_t size) {
    static TextInput input;
    static PackedMember state;
    member[0] = firstLine[0] = '\0';
    TextOpenResult opened = openPackedInput(&input, &state, path);
    // Only an archive that was recognised but unreadable leaves an error text; a file that could
    // not be opened leaves it empty.
    if (opened != TEXT_OPENED)
        return opened == TEXT_OPEN_FAILED && state.errorText[0] ? PACKED_DAMAGED : PACKED_NONE;
    std::snprintf(member, sizeof member, "%s", state.member);
    readTextLine(&input, firstLine, size);
    // The member can open and still fail while its first line is read, and readMember has then
    // stored the error.
    bool damaged = state.errorText[0] != '\0';
    closeTextInput(&input);
    return damaged ? PACKED_DAMAGED : PACKED_MEMBER;
}

TextOpenResult openPackedInput(TextInput *input, PackedMember *member, const char *path,
                               TextInputErrorHandler onError) {
    TextOpenResult result;
    int descriptor = openRegularFile(path, &result);
    *member = PackedMember{};
    if (descriptor < 0)
        return result;
    member->descriptor = descriptor;
    // Only the pointer is kept, and reopen reads it again, so path must outlive the member.
    member->path = path;
    member->knownSize = -1;
    startTextInput(input, &kMemberSource, member, descriptor, path, onError);
    archive *reader = newReader(path);
    member->archive = reader;
    // Stays false when there is no reader; without the library the file counts as holding no
    // nodelist.
    bool empty = false;
    archive_entry *entry = reader ? firstMember(reader, descriptor, &empty) : nullptr;
    if (!entry) {
        // An archive the library recognised but cannot read is damaged; any
        // other file, and an empty archive, holds no nodelist.
        bool recognised = reader && !empty && calls.format(reader) != 0;
        // Must come before closeMember, which frees the reader that holds the text.
        if (recognised)
            noteError(member, reader);
        // Everything is released here, so the caller has nothing to close after a failed open.
        closeMember(member);
        // Set after closing, since close can change errno.
        errno = recognised ? 0 : ENOENT;
        return TEXT_OPEN_FAILED;
    }
    bareName(calls.entryPathname(entry), member->member);
    // Where the archive gives no size, -1 makes memberSize count the bytes when it is first asked.
    member->knownSize = calls.entrySizeIsSet(entry) ? calls.entrySize(entry) : -1;
    return TEXT_OPENED;
}
