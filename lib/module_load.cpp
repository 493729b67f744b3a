// The library's load and unload routines, run once in each process.
#include <cstdio>

#include "module_name.h"

namespace {

enum { MODULE_MESSAGE_SIZE = 64 };

__attribute__((constructor)) void loadKelvra() {
    unsigned long error = 0;
    if (!queryModuleName(&error)) {
        // Written straight to descriptor 1: the program's own streams are
        // not set up yet.
        char message[MODULE_MESSAGE_SIZE];
        int length =
            std::snprintf(message, sizeof message, "DosQueryModuleName returned %lu\n", error);
        writeModuleMessage(message, static_cast<std::size_t>(length));
    }
}

__attribute__((destructor)) void unloadKelvra() {
    std::fflush(nullptr);
}

} // namespace
