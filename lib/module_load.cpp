// The library's load and unload routines, run once in each process.
#include <cstdio>

#include "module_name.h"

namespace {

__attribute__((constructor)) void loadKelvra() {
    unsigned long error = 0;
    if (!queryModuleName(&error)) {
        // Standard output is not yet set up for text: write the line end
        // as the text rule has it, CR LF.
        char message[64];
        int length =
            std::snprintf(message, sizeof message, "DosQueryModuleName returned %lu\r\n", error);
        writeModuleMessage(message, static_cast<std::size_t>(length));
    }
}

__attribute__((destructor)) void unloadKelvra() {
    std::fflush(nullptr);
}

} // namespace
