// The first bytes of a packed list read without the archive library, so
// that a directory of weekly archives costs about what plain lists cost:
// the plain shapes of the two forms nearly every packed list comes in, a
// ZIP member stored or deflated and a gzip file, read from the file's start
// and inflated by zlib only as far as the bytes asked for. Whatever is not
// plainly one of those shapes, or is small enough that the archive library
// would read all of it (and check it) at once, is left to the library, so
// that both ways answer alike.
#ifndef PLATFORM_PACKED_PEEK_H
#define PLATFORM_PACKED_PEEK_H

#include <cstddef>

#include "packed_member.h"

// True where the peek is built (zlib's header was there to build it).
bool canPeekPackedMember();

// Reads the first PACKED_PEEK_SIZE bytes of the member of the archive open
// at descriptor (of format) that rule takes (NULL: the first regular one)
// into text, its bare name into member. False when the archive library is
// to read it.
bool peekPackedMember(int descriptor, PackedFormat format, MemberRule rule, const void *context,
                      char (&text)[PACKED_PEEK_SIZE], char (&member)[PACKED_NAME_SIZE]);

#endif
