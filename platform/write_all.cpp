/*
 * Calls write until nothing is left, moving past the bytes taken each time; a length of 0 succeeds
 * without a call.
 */
#include "write_all.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int descriptor, const char *data, std::size_t length) {
    while (length > 0) {
        ssize_t written = write(descriptor, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}
