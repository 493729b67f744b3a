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

template <typename Function> bool bind(void *library, Function *function, const char *name) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

bool archiveLibrary() {
    if (calls.tried)
        return calls.loaded;
    calls.tried = true;
    void *library = dlopen(kArchiveLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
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

enum { ARCHIVE_BLOCK_SIZE = 64 * 1024 };

const char *const kPackedSuffixes[] = {".zip", ".gz", ".xz", ".bz2"};

bool endsWithIgnoringCase(const char *text, std::size_t length, const char *suffix) {
    std::size_t suffixLength = std::strlen(suffix);
    if (length < suffixLength)
        return false;
    return equalsIgnoringCase(text + length - suffixLength, suffix);
}

bool letterAndTwoDigits(const char *extension) {
    return isAsciiLetter(extension[0]) && isAsciiDigit(extension[1]) &&
           isAsciiDigit(extension[2]) && extension[3] == '\0';
}

// A single compressed file (gzip, xz, bzip2) is an archive of one member.
bool mayBeSingleFile(const char *path) {
    std::size_t length = std::strlen(path);
    return !endsWithIgnoringCase(path, length, ".zip") &&
           (endsWithIgnoringCase(path, length, ".gz") ||
            endsWithIgnoringCase(path, length, ".xz") ||
            endsWithIgnoringCase(path, length, ".bz2"));
}

archive *newReader(const char *path) {
    if (!archiveLibrary())
        return nullptr;
    archive *reader = calls.readNew();
    if (!reader)
        return nullptr;
    calls.supportFilterAll(reader);
    calls.supportFormatAll(reader);
    if (mayBeSingleFile(path))
        calls.supportFormatRaw(reader);
    return reader;
}

void noteError(TextInput *input, archive *reader) {
    const char *text = calls.errorString(reader);
    std::snprintf(input->errorText, sizeof input->errorText, "%s", text ? text : "Damaged archive");
}

// Opens the archive over descriptor (from its start) at its first member
// that is no directory. Returns the entry, or NULL: *empty tells an archive
// without such a member from one that cannot be read.
archive_entry *firstMember(archive *reader, int descriptor, bool *empty) {
    *empty = false;
    if (lseek(descriptor, 0, SEEK_SET) < 0 ||
        calls.openFd(reader, descriptor, ARCHIVE_BLOCK_SIZE) != ARCHIVE_OK)
        return nullptr;
    archive_entry *entry = nullptr;
    int status;
    do
        status = calls.nextHeader(reader, &entry);
    while ((status == ARCHIVE_OK || status == ARCHIVE_WARN) &&
           calls.entryFiletype(entry) == AE_IFDIR);
    *empty = status == ARCHIVE_EOF;
    return status == ARCHIVE_OK || status == ARCHIVE_WARN ? entry : nullptr;
}

void bareName(const char *pathname, char (&member)[TEXT_MEMBER_NAME_SIZE]) {
    const char *last = pathname ? pathname : "";
    for (const char *p = last; *p; ++p) {
        if (*p == '/' || *p == '\\')
            last = p + 1;
    }
    std::snprintf(member, sizeof member, "%s", last);
}

long readMember(TextInput *input, char *data, std::size_t room) {
    archive *reader = static_cast<archive *>(input->archive);
    la_ssize_t count = calls.readData(reader, data, room);
    if (count >= 0) {
        input->delivered += count;
        return static_cast<long>(count);
    }
    noteError(input, reader);
    errno = 0;
    return -1;
}

bool reopen(TextInput *input) {
    if (input->archive)
        calls.readFree(static_cast<archive *>(input->archive));
    archive *reader = newReader(input->name);
    input->archive = reader;
    input->delivered = 0;
    bool empty;
    return reader && firstMember(reader, input->descriptor, &empty);
}

// Passes over count bytes of the member.
bool skipMember(TextInput *input, int64_t count) {
    char scratch[ARCHIVE_BLOCK_SIZE];
    while (count > 0) {
        std::size_t room = count < static_cast<int64_t>(sizeof scratch)
                               ? static_cast<std::size_t>(count)
                               : sizeof scratch;
        long read = readMember(input, scratch, room);
        if (read <= 0)
            return false;
        count -= read;
    }
    return true;
}

// Moving back means reading the member again from its start.
bool seekMember(TextInput *input, int64_t offset) {
    if (offset < input->delivered && !reopen(input))
        return false;
    return skipMember(input, offset - input->delivered);
}

// The size the archive gives, or the bytes counted in a reading of its own.
int64_t memberSize(TextInput *input) {
    if (input->knownSize >= 0)
        return input->knownSize;
    int64_t position = input->delivered;
    if (!reopen(input))
        return -1;
    char scratch[ARCHIVE_BLOCK_SIZE];
    long read;
    while ((read = readMember(input, scratch, sizeof scratch)) > 0) {
    }
    int64_t size = read < 0 ? -1 : input->delivered;
    if (!reopen(input) || !skipMember(input, position))
        return -1;
    input->knownSize = size;
    return size;
}

int closeMember(TextInput *input) {
    if (input->archive)
        calls.readFree(static_cast<archive *>(input->archive));
    input->archive = nullptr;
    return close(input->descriptor) == 0 ? 0 : -1;
}

const TextSource kMemberSource = {readMember, seekMember, memberSize, closeMember};

} // namespace

bool isPackedName(const char *name, const char *stem, std::size_t stemLength) {
    for (std::size_t i = 0; i < stemLength; ++i) {
        if (asciiLower(name[i]) != asciiLower(stem[i]))
            return false;
    }
    const char *rest = name + stemLength;
    if (rest[0] != '.')
        return false;
    if (letterAndTwoDigits(rest + 1))
        return true;
    for (const char *suffix : kPackedSuffixes) {
        if (equalsIgnoringCase(rest, suffix))
            return true;
    }
    return false;
}

bool looksPacked(const char *path) {
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    const char *dot = std::strrchr(name, '.');
    return dot && dot != name && isPackedName(name, name, static_cast<std::size_t>(dot - name));
}

PackedLook peekPackedNodelist(const char *path, char (&member)[TEXT_MEMBER_NAME_SIZE],
                              char *firstLine, std::size_t size) {
    static TextInput input;
    member[0] = firstLine[0] = '\0';
    TextOpenResult opened = openPackedInput(&input, path);
    if (opened != TEXT_OPENED)
        return opened == TEXT_OPEN_FAILED && input.errorText[0] ? PACKED_DAMAGED : PACKED_NONE;
    std::snprintf(member, sizeof member, "%s", input.member);
    readTextLine(&input, firstLine, size);
    bool damaged = input.errorText[0] != '\0';
    closeTextInput(&input);
    return damaged ? PACKED_DAMAGED : PACKED_MEMBER;
}

TextOpenResult openPackedInput(TextInput *input, const char *path, TextInputErrorHandler onError) {
    TextOpenResult result;
    int descriptor = openRegularFile(path, &result);
    input->errorText[0] = '\0';
    if (descriptor < 0)
        return result;
    startTextInput(input, descriptor, &kMemberSource, path, onError);
    archive *reader = newReader(path);
    input->archive = reader;
    bool empty = false;
    archive_entry *entry = reader ? firstMember(reader, descriptor, &empty) : nullptr;
    if (!entry) {
        // An archive the library recognised but cannot read is damaged; any
        // other file, and an empty archive, holds no nodelist.
        bool recognised = reader && !empty && calls.format(reader) != 0;
        if (recognised)
            noteError(input, reader);
        closeMember(input);
        errno = recognised ? 0 : ENOENT;
        return TEXT_OPEN_FAILED;
    }
    bareName(calls.entryPathname(entry), input->member);
    input->knownSize = calls.entrySizeIsSet(entry) ? calls.entrySize(entry) : -1;
    return TEXT_OPENED;
}
