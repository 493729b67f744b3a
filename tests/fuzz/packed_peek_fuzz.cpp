// The first bytes of a packed list read without the archive library: any
// file, taken as a ZIP and as a gzip archive, is read within its bytes, and
// what it gives is the bytes asked for and a terminated name.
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
    for (PackedFormat format : {PACKED_ZIP, PACKED_GZIP}) {
        for (MemberRule rule : {static_cast<MemberRule>(nullptr), anyMember}) {
            char text[PACKED_PEEK_SIZE];
            char member[PACKED_NAME_SIZE];
            std::memset(member, 'x', sizeof member);
            if (peekPackedMember(descriptor, format, rule, nullptr, text, member) &&
                !std::memchr(member, '\0', sizeof member))
                std::abort();
        }
    }
    close(descriptor);
    return 0;
}
