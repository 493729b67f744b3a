// The first bytes of a packed list read without the archive library, so
// that a directory of weekly archives costs about what plain lists cost and
// so that a list is ranked by its first line whatever its size and wherever
// it is damaged: the plain shapes that nearly every packed list comes in, a
// ZIP member stored or deflated and a tar archive packed with gzip or xz,
// read from the file's start and decoded by zlib or liblzma only as far as
// the bytes asked for (a single gzip file is read by zlib anyway:
// gzip_stream.h). The rest of the file is not looked at: its
// damage, and a check that fails at its end, are met when it is read.
// Whatever is not plainly one of those shapes is left to the library.
#ifndef PLATFORM_PACKED_PEEK_H
#define PLATFORM_PACKED_PEEK_H

#include <cstddef>

#include "packed_member.h"

// Reads the first PACKED_PEEK_SIZE bytes of the member of the archive open
// at descriptor (of format) that rule takes (NULL: the first regular one)
// into text, their count into *length, its bare name into member. Fewer
// bytes are given when the member is shorter, or when it is damaged or cut
// after its first line. False when the archive library is to read it.
bool peekPackedMember(int descriptor, PackedFormat format, MemberRule rule, const void *context,
                      char (&text)[PACKED_PEEK_SIZE], std::size_t *length,
                      char (&member)[PACKED_NAME_SIZE]);

#endif
