#include "zlib_library.h"

#include <dlfcn.h>

namespace {

const char kZlibLibrary[] = "libz.so.1";

template <typename Function> bool bind(void *library, Function *function, const char *name) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

} // namespace

const ZlibCalls *zlibLibrary() {
    static ZlibCalls calls;
    static bool tried, loaded;
    if (tried)
        return loaded ? &calls : nullptr;
    tried = true;
    void *library = dlopen(kZlibLibrary, RTLD_NOW | RTLD_LOCAL);
    loaded = library && bind(library, &calls.initInflate, "inflateInit2_") &&
             bind(library, &calls.inflate, "inflate") &&
             bind(library, &calls.inflateEnd, "inflateEnd") && bind(library, &calls.crc32, "crc32");
    return loaded ? &calls : nullptr;
}
