#include "module_name.h"

#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

#include "write_all.h"

bool queryModuleName(unsigned long *error) {
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&queryModuleName), &info) && info.dli_fname)
        return true;
    *error = static_cast<unsigned long>(errno);
    return false;
}

void writeModuleMessage(const char *message, std::size_t length) {
    writeAll(STDOUT_FILENO, message, length);
}
