#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "archive_input.h"
#include "file_search.h"
#include "kelvra.h"
#include "text_input.h"
#include "text_scan.h"

namespace {

const char kDefaultBase[] = "nodelist";

enum { FIRST_LINE_SIZE = 256 };

// The base as searched: the default for none, and the default inside the
// directory that a base ending in "/" names.
bool effectiveBase(const char *base, char *path) {
    if (!base)
        base = kDefaultBase;
    std::size_t length = std::strlen(base);
    bool directoryOnly = length > 0 && base[length - 1] == '/';
    std::size_t total = length + (directoryOnly ? sizeof kDefaultBase - 1 : 0);
    if (total + 2 > KELVRA_PATH_MAX)
        return false;
    std::memcpy(path, base, length);
    if (directoryOnly)
        std::memcpy(path + length, kDefaultBase, sizeof kDefaultBase - 1);
    path[total] = '\0';
    return true;
}

// The extension of a numbered nodelist's name: letter case aside, the name
// is the stem, ".", and all digits (none counting as 0). NULL otherwise.
const char *numberedExtension(const char *name, const char *stem, std::size_t stemLength) {
    if (!beginsWithIgnoringCase(name, stem, stemLength))
        return nullptr;
    if (name[stemLength] != '.' || !STRISNUMERIC(name + stemLength + 1))
        return nullptr;
    return name + stemLength + 1;
}

// The date of a nodelist's first line, as year * 10000 + month * 100 + day
// (";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352"), or
// -1 when it carries none.
int32_t headerDate(const char *line) {
    static const char *const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    for (const char *at = line; *at; ++at) {
        for (int month = 0; month < 12; ++month) {
            std::size_t length = std::strlen(months[month]);
            if (std::strncmp(at, months[month], length) != 0 || at[length] != ' ')
                continue;
            const char *p = at + length + 1;
            int day = 0, digits = 0;
            for (; isAsciiDigit(*p) && digits < 2; ++p, ++digits)
                day = day * 10 + (*p - '0');
            if (digits == 0 || day < 1 || day > 31 || p[0] != ',' || p[1] != ' ')
                continue;
            p += 2;
            int year = 0;
            for (digits = 0; isAsciiDigit(*p) && digits < 4; ++p, ++digits)
                year = year * 10 + (*p - '0');
            if (digits == 4 && !isAsciiDigit(*p))
                return year * 10000 + (month + 1) * 100 + day;
        }
    }
    return -1;
}

int32_t plainFileDate(const char *path) {
    TextOpenResult result;
    int descriptor = openRegularFile(path, &result);
    if (descriptor < 0)
        return -1;
    char line[FIRST_LINE_SIZE];
    ssize_t count = read(descriptor, line, sizeof line - 1);
    close(descriptor);
    line[count > 0 ? count : 0] = '\0';
    line[std::strcspn(line, "\r\n")] = '\0';
    return headerDate(line);
}

struct Candidate {
    bool found;
    int32_t number; // the numbered nodelist's extension
    int32_t date;   // of its first line, or -1
    bool plain;     // not packed
    char name[FILE_SEARCH_NAME_SIZE];
};

// Only a greater key replaces the best, so the first found wins among equals.
bool newerByNumber(const Candidate &candidate, const Candidate &best) {
    if (!best.found || candidate.number != best.number)
        return !best.found || candidate.number > best.number;
    return candidate.plain && !best.plain;
}

bool newerByDate(const Candidate &candidate, const Candidate &best) {
    if (!best.found || candidate.date != best.date)
        return !best.found || candidate.date > best.date;
    if (candidate.plain != best.plain)
        return candidate.plain;
    return candidate.number > best.number;
}

struct Search {
    char *path; // the directory part, then room for a name
    std::size_t directoryLength;
    const char *stem;
    std::size_t stemLength;
    Candidate byNumber, byDate;
    bool allDated;
    bool damaged; // a damaged archive was met: it is the result
};

bool placeName(Search *search, const char *name) {
    std::size_t nameLength = std::strlen(name);
    if (search->directoryLength + nameLength + 1 > KELVRA_PATH_MAX)
        return false;
    std::memcpy(search->path + search->directoryLength, name, nameLength + 1);
    return true;
}

void consider(Search *search, Candidate &candidate) {
    if (candidate.date < 0)
        search->allDated = false;
    if (newerByNumber(candidate, search->byNumber))
        search->byNumber = candidate;
    if (newerByDate(candidate, search->byDate))
        search->byDate = candidate;
}

// A name of the directory: a numbered nodelist, or an archive whose first
// member is one.
void examine(Search *search, const char *name) {
    Candidate candidate = {};
    candidate.found = true;
    const char *extension = numberedExtension(name, search->stem, search->stemLength);
    if (extension) {
        if (!placeName(search, name))
            return;
        candidate.plain = true;
        candidate.number = leadingDecimal(extension);
        candidate.date = plainFileDate(search->path);
    } else if (isPackedName(name, search->stem, search->stemLength)) {
        if (!placeName(search, name))
            return;
        char member[TEXT_MEMBER_NAME_SIZE];
        char line[FIRST_LINE_SIZE];
        PackedLook look = peekPackedNodelist(search->path, member, line, sizeof line);
        if (look == PACKED_DAMAGED) {
            search->damaged = true;
            return;
        }
        extension = look == PACKED_MEMBER
                        ? numberedExtension(member, search->stem, search->stemLength)
                        : nullptr;
        if (!extension)
            return;
        candidate.number = leadingDecimal(extension);
        candidate.date = headerDate(line);
    } else {
        return;
    }
    std::snprintf(candidate.name, sizeof candidate.name, "%s", name);
    consider(search, candidate);
}

} // namespace

char *FINDNODELIST(const char *base, char *path) {
    if (!effectiveBase(base, path)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    std::size_t baseLength = std::strlen(path);
    char stem[FILE_SEARCH_NAME_SIZE];
    const char *slash = std::strrchr(path, '/');
    Search search = {};
    search.path = path;
    search.directoryLength = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
    search.stemLength = baseLength - search.directoryLength;
    search.stem = stem;
    search.allDated = true;
    if (search.stemLength >= sizeof stem) {
        errno = 0;
        return nullptr;
    }
    std::memcpy(stem, path + search.directoryLength, search.stemLength + 1);
    path[baseLength] = '*';
    path[baseLength + 1] = '\0';

    FileSearch files;
    char name[FILE_SEARCH_NAME_SIZE];
    FileSearchResult result = findFirstFile(&files, path, name);
    if (result != FILE_FOUND) {
        if (result == FILE_NONE)
            errno = 0;
        return nullptr;
    }
    do
        examine(&search, name);
    while (!search.damaged && (result = findNextFile(&files, name)) == FILE_FOUND);
    int error = errno;
    findClose(&files);
    if (search.damaged)
        return path;
    if (result == FILE_FAILED) {
        errno = error;
        return nullptr;
    }
    const Candidate &best = search.allDated ? search.byDate : search.byNumber;
    if (!best.found || !placeName(&search, best.name))
        std::memcpy(path + search.directoryLength, stem, search.stemLength + 1);
    return path;
}
