/*
 * Builds a path beside the running executable by cutting the target of /proc/self/exe after its
 * last slash.
 */
#include "program_file.h"

#include <cstring>
#include <unistd.h>

#include "text_scan.h"

bool besideProgram(const char *relative, char *path, std::size_t size) {
    if (size < 2)
        return false;
    ssize_t length = readlink("/proc/self/exe", path, size - 1);
    if (length <= 0)
        return false;
    // readlink writes no terminator; the size - 1 above leaves room for it.
    path[length] = '\0';
    char *slash = std::strrchr(path, '/');
    if (!slash)
        return false;
    slash[1] = '\0';
    std::size_t directory = static_cast<std::size_t>(slash + 1 - path);
    return joinTexts(slash + 1, size - directory, relative, "");
}
