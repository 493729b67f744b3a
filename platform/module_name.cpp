/*
 * Asks the dynamic loader whether it knows the file holding this code, and writes messages with
 * bare system calls.
 */
#include "module_name.h"

#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

bool queryModuleName(unsigned long *error) {
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&queryModuleName), &info) && info.dli_fname)
        return true;
    *error = static_cast<unsigned long>(errno);
    return false;
}

void writeModuleMessage(const char *message, std::size_t length) {
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, message, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        // A write may take only a part: 4 of 10 bytes leave 6 for the next turn.
        message += written;
        length -= static_cast<std::size_t>(written);
    }
}
