#include <cerrno>

#include "file_search.h"
#include "kelvra.h"
#include "text_scan.h"

namespace {

const char kDefaultBase[] = "nodelist";

// The found name's first stemLength characters replace the base's last
// component, so that the path names the file on a case-sensitive file system.
bool placeCandidate(char *path, std::size_t directoryLength, std::size_t stemLength,
                    const char *name, const char *extension) {
    std::size_t extensionLength = std::strlen(extension);
    if (directoryLength + stemLength + 1 + extensionLength + 1 > KELVRA_PATH_MAX)
        return false;
    char *at = path + directoryLength;
    std::memcpy(at, name, stemLength);
    at += stemLength;
    *at++ = '.';
    std::memcpy(at, extension, extensionLength + 1);
    return true;
}

} // namespace

char *FINDNODELIST(const char *base, char *path) {
    if (!base)
        base = kDefaultBase;
    std::size_t baseLength = std::strlen(base);
    if (baseLength + 2 > KELVRA_PATH_MAX) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    std::memcpy(path, base, baseLength);
    path[baseLength] = '*';
    path[baseLength + 1] = '\0';

    FileSearch search;
    char name[FILE_SEARCH_NAME_SIZE];
    if (!findFirstFile(&search, path, name))
        return nullptr;

    std::memcpy(path, base, baseLength + 1);
    const char *slash = std::strrchr(base, '/');
    std::size_t directoryLength = slash ? static_cast<std::size_t>(slash - base) + 1 : 0;
    std::size_t stemLength = baseLength - directoryLength;
    int32_t best = -1;
    do {
        const char *dot = std::strrchr(name, '.');
        if (!dot || !STRISNUMERIC(dot + 1))
            continue;
        int32_t number = leadingDecimal(dot + 1);
        if (number > best && placeCandidate(path, directoryLength, stemLength, name, dot + 1))
            best = number;
    } while (findNextFile(&search, name));
    findClose(&search);
    return path;
}
