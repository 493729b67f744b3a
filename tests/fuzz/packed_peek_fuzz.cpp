// The first bytes of a packed list read without the archive library: any
// file, taken as a ZIP, a gzip and an xz file, is read within its bytes,
// and what it gives is at most the bytes asked for and a terminated name.
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "packed_peek.h"

namespace {

bool anyMember(const char *, const void *) {
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    int descriptor = open(inputFile(data, size), O_RDONLY);
    if (descriptor < 0)
        std::abort();
    for (PackedFormat format : {PACKED_ZIP, PACKED_GZIP, PACKED_XZ}) {
        for (MemberRule rule : {static_cast<MemberRule>(nullptr), anyMember}) {
            char text[PACKED_PEEK_SIZE];
            char member[PACKED_NAME_SIZE];
            std::memset(member, 'x', sizeof member);
            std::size_t length = 0;
            if (peekPackedMember(descriptor, format, rule, nullptr, text, &length, member) &&
                (!std::memchr(member, '\0', sizeof member) || length > sizeof text))
                std::abort();
        }
    }
    close(descriptor);
    return 0;
}
