#include <cerrno>

#include "file_search.h"
#include "kelvra.h"
#include "text_scan.h"

namespace {

const char kDefaultBase[] = "nodelist";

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
    for (std::size_t i = 0; i < stemLength; ++i) {
        if (asciiLower(name[i]) != asciiLower(stem[i]))
            return nullptr;
    }
    if (name[stemLength] != '.' || !STRISNUMERIC(name + stemLength + 1))
        return nullptr;
    return name + stemLength + 1;
}

// The found name's letters replace the stem's, so that the path names the
// file on a case-sensitive file system.
bool placeCandidate(char *path, std::size_t directoryLength, const char *name) {
    std::size_t nameLength = std::strlen(name);
    if (directoryLength + nameLength + 1 > KELVRA_PATH_MAX)
        return false;
    std::memcpy(path + directoryLength, name, nameLength + 1);
    return true;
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
    std::size_t directoryLength = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
    std::size_t stemLength = baseLength - directoryLength;
    if (stemLength >= sizeof stem) {
        errno = 0;
        return nullptr;
    }
    std::memcpy(stem, path + directoryLength, stemLength + 1);
    path[baseLength] = '*';
    path[baseLength + 1] = '\0';

    FileSearch search;
    char name[FILE_SEARCH_NAME_SIZE];
    FileSearchResult result = findFirstFile(&search, path, name);
    if (result != FILE_FOUND) {
        if (result == FILE_NONE)
            errno = 0;
        return nullptr;
    }
    path[baseLength] = '\0';
    int32_t best = -1;
    do {
        const char *extension = numberedExtension(name, stem, stemLength);
        if (!extension)
            continue;
        int32_t number = leadingDecimal(extension);
        if (number > best && placeCandidate(path, directoryLength, name))
            best = number;
    } while ((result = findNextFile(&search, name)) == FILE_FOUND);
    int error = errno;
    findClose(&search);
    if (result == FILE_FAILED) {
        errno = error;
        return nullptr;
    }
    return path;
}
