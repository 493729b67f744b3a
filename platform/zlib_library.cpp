/*
 * Loads zlib on the first lookup, remembers a failed load as well, and finds each function by
 * name.
 */
#include "zlib_library.h"

#include <dlfcn.h>

namespace {

const char kZlibLibrary[] = "libz.so.1";

} // namespace

void *zlibFunction(const char *name) {
    static void *library;
    static bool tried;
    if (!tried) {
        tried = true;
        library = dlopen(kZlibLibrary, RTLD_NOW | RTLD_LOCAL);
    }
    return library ? dlsym(library, name) : nullptr;
}
