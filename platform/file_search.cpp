#include "file_search.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "text_scan.h"

namespace {

bool beginsWithIgnoringCase(const char *name, const char *prefix, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (asciiLower(name[i]) != asciiLower(prefix[i]))
            return false;
    }
    return true;
}

bool isRegularFile(DIR *directory, const dirent *entry) {
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat status;
    return fstatat(dirfd(directory), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

} // namespace

bool findNextFile(FileSearch *search, char (&name)[FILE_SEARCH_NAME_SIZE]) {
    while (const dirent *entry = readdir(search->directory)) {
        std::size_t length = strnlen(entry->d_name, FILE_SEARCH_NAME_SIZE);
        if (length >= FILE_SEARCH_NAME_SIZE || length < search->prefixLength)
            continue;
        if (!beginsWithIgnoringCase(entry->d_name, search->prefix, search->prefixLength))
            continue;
        if (!isRegularFile(search->directory, entry))
            continue;
        std::memcpy(name, entry->d_name, length + 1);
        return true;
    }
    return false;
}

bool findFirstFile(FileSearch *search, const char *pattern, char (&name)[FILE_SEARCH_NAME_SIZE]) {
    std::size_t length = std::strlen(pattern);
    if (length == 0 || pattern[length - 1] != '*')
        return false;
    const char *slash = std::strrchr(pattern, '/');
    const char *stem = slash ? slash + 1 : pattern;
    std::size_t stemLength = static_cast<std::size_t>(pattern + length - 1 - stem);
    if (stemLength >= FILE_SEARCH_NAME_SIZE)
        return false;

    std::memcpy(search->prefix, stem, stemLength);
    search->prefix[stemLength] = '\0';
    search->prefixLength = stemLength;

    if (slash) {
        std::size_t directoryLength = static_cast<std::size_t>(slash - pattern) + 1;
        char directory[4096];
        if (directoryLength >= sizeof directory)
            return false;
        std::memcpy(directory, pattern, directoryLength);
        directory[directoryLength] = '\0';
        search->directory = opendir(directory);
    } else {
        search->directory = opendir(".");
    }
    if (!search->directory)
        return false;
    if (findNextFile(search, name))
        return true;
    findClose(search);
    return false;
}

void findClose(FileSearch *search) {
    closedir(search->directory);
    search->directory = nullptr;
}
