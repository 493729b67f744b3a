// The peek where zlib's header was not there to build it: every packed
// list is the archive library's to read.
#include "packed_peek.h"

bool canPeekPackedMember() {
    return false;
}

bool peekPackedMember(int, PackedFormat, MemberRule, const void *, char (&)[PACKED_PEEK_SIZE],
                      std::size_t *, char (&)[PACKED_NAME_SIZE]) {
    return false;
}
