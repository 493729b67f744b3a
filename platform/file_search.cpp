/*
 * Walks one directory stream, handing back a matching name per call. findFirstFile splits the
 * pattern into directory and prefix, opens the stream and takes its first match from findNextFile,
 * which later calls continue from the same stream position. The stream stays open only after
 * FILE_FOUND, and the caller then ends it with findClose, even when a later findNextFile finds
 * nothing or fails.
 */
#include "file_search.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "text_scan.h"

namespace {

bool isRegularFile(DIR *directory, const dirent *entry) {
    if (entry->d_type == DT_REG)
        return true;
    // Some file systems report no type, and a link's own type says nothing of its target; both
    // need a stat.
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat status;
    // Flags of 0 make fstatat follow links, so a link to a regular file passes and a dangling one
    // does not.
    return fstatat(dirfd(directory), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

// A directory removed while it is open still reads, as empty: its link
// count tells.
bool stillExists(DIR *directory) {
    struct stat status;
    if (fstat(dirfd(directory), &status) != 0)
        return false;
    if (status.st_nlink == 0) {
        errno = ENOENT;
        return false;
    }
    return true;
}

// The error is passed by value because closedir may overwrite errno.
FileSearchResult failWith(FileSearch *search, int error) {
    closedir(search->directory);
    search->directory = nullptr;
    errno = error;
    return FILE_FAILED;
}

} // namespace

FileSearchResult findNextFile(FileSearch *search, char (&name)[FILE_SEARCH_NAME_SIZE]) {
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent *entry = readdir(search->directory);
        if (!entry)
            return errno ? FILE_FAILED : FILE_NONE;
        std::size_t length = strnlen(entry->d_name, FILE_SEARCH_NAME_SIZE);
        if (length >= FILE_SEARCH_NAME_SIZE || length < search->prefixLength)
            continue;
        if (!beginsWithIgnoringCase(entry->d_name, search->prefix, search->prefixLength))
            continue;
        if (!isRegularFile(search->directory, entry))
            continue;
        std::memcpy(name, entry->d_name, length + 1);
        return FILE_FOUND;
    }
}

FileSearchResult findFirstFile(FileSearch *search, const char *pattern,
                               char (&name)[FILE_SEARCH_NAME_SIZE]) {
    std::size_t length = std::strlen(pattern);
    if (length == 0 || pattern[length - 1] != '*')
        return FILE_NONE;
    const char *slash = std::strrchr(pattern, '/');
    const char *stem = slash ? slash + 1 : pattern;
    // For "fido/nodelist.*" the length is 15 and the stem starts at 5, so 15 - 1 - 5 = 9
    // characters, "nodelist.", are kept. A bare "*" gives an empty prefix, which matches every
    // name.
    std::size_t stemLength = static_cast<std::size_t>(pattern + length - 1 - stem);
    if (stemLength >= FILE_SEARCH_NAME_SIZE)
        return FILE_NONE;
    std::memcpy(search->prefix, stem, stemLength);
    search->prefix[stemLength] = '\0';
    search->prefixLength = stemLength;

    char directory[FILE_SEARCH_PATH_SIZE] = ".";
    if (slash) {
        std::size_t directoryLength = static_cast<std::size_t>(slash - pattern) + 1;
        if (directoryLength >= sizeof directory) {
            errno = ENAMETOOLONG;
            return FILE_FAILED;
        }
        std::memcpy(directory, pattern, directoryLength);
        directory[directoryLength] = '\0';
    }
    search->directory = opendir(directory);
    if (!search->directory)
        return errno == ENOENT || errno == ENOTDIR ? FILE_NONE : FILE_FAILED;
    if (!stillExists(search->directory))
        return failWith(search, errno);
    FileSearchResult result = findNextFile(search, name);
    // FILE_NONE closes the stream here too; the result returned is still findNextFile's.
    if (result != FILE_FOUND)
        failWith(search, errno);
    return result;
}

void findClose(FileSearch *search) {
    closedir(search->directory);
    search->directory = nullptr;
}
