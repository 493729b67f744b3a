/*
 * Loads liblzma on the first call and binds its functions into one static table; the outcome,
 * failure included, is kept for later calls.
 */
#include "xz_library.h"

#include <dlfcn.h>

namespace {

const char kXzLibrary[] = "liblzma.so.5";

template <typename Function> bool bind(void *library, Function *function, const char *name) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

} // namespace

const XzCalls *xzCalls() {
    static XzCalls calls;
    static bool tried, bound;
    if (!tried) {
        tried = true;
        void *library = dlopen(kXzLibrary, RTLD_NOW | RTLD_LOCAL);
        // Stops at the first missing name; a partly filled table is never handed out.
        bound = library && bind(library, &calls.streamDecoder, "lzma_stream_decoder") &&
                bind(library, &calls.code, "lzma_code") && bind(library, &calls.end, "lzma_end");
    }
    return bound ? &calls : nullptr;
}
