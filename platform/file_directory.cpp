/*
 * Cuts a path down to its directory and flushes that directory through a descriptor held only for
 * the call.
 */
#include "file_directory.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "text_scan.h"

namespace {

enum { DIRECTORY_PATH_SIZE = 4096 };

} // namespace

void directoryOf(const char *path, char *directory, std::size_t size) {
    // The length takes in the final slash, so "/list" gives "/" and not an empty name.
    std::size_t length = static_cast<std::size_t>(lastPathComponent(path) - path);
    if (length == 0)
        std::snprintf(directory, size, ".");
    else
        std::snprintf(directory, size, "%.*s", static_cast<int>(length), path);
}

void syncDirectoryOf(const char *path) {
    char directory[DIRECTORY_PATH_SIZE];
    directoryOf(path, directory, sizeof directory);
    int handle = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
}
