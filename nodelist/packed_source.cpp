/*
 * Lets the text reader draw on an archive member through a table of functions, each handing its
 * opaque state to the library's packed reader. A second table stands in for a member that cannot
 * be read from its start: it opens, then fails at the first read. Both tables share memberFailure,
 * so the library's words reach the reader either way.
 */
#include "packed_source.h"

#include <cerrno>

#include "kelvra_private.h"

namespace {

PackedMember *memberOf(void *state) {
    return static_cast<PackedMember *>(state);
}

long readMember(void *state, char *data, std::size_t room) {
    return kelvra_private()->readPacked(memberOf(state), data, room);
}

bool seekMember(void *state, int64_t offset) {
    return kelvra_private()->seekPacked(memberOf(state), offset);
}

int64_t memberSize(void *state) {
    return kelvra_private()->packedSize(memberOf(state));
}

int closeMember(void *state) {
    return kelvra_private()->closePacked(memberOf(state));
}

const char *memberFailure(void *state) {
    const char *failure = memberOf(state)->failure;
    return failure[0] ? failure : nullptr;
}

const TextSource kMemberSource = {readMember, seekMember, memberSize, closeMember, memberFailure};

// A member that the library cannot read from its start, after a look at
// its first line ranked it: its text fails where reading begins.
long readNothing(void *, char *, std::size_t) {
    // Clears any stale errno, since the failure's words come from the member and not from a system
    // call.
    errno = 0;
    return -1;
}

bool seekNowhere(void *, int64_t) {
    return false;
}

int64_t noSize(void *) {
    return -1;
}

int closeNothing(void *) {
    return 0;
}

const TextSource kDamagedSource = {readNothing, seekNowhere, noSize, closeNothing, memberFailure};

} // namespace

PackedOpen openPackedText(TextInput *input, PackedMember *member, const char *path, MemberRule rule,
                          const void *context, TextInputErrorHandler onError) {
    PackedOpen opened = kelvra_private()->openPacked(member, path, rule, context, false);
    if (opened == PACKED_OPENED)
        startTextInput(input, &kMemberSource, member, member->descriptor, path, onError);
    // Turned into PACKED_OPENED so that the caller reads and closes it like any other;
    // closeNothing then leaves the packed reader alone.
    if (opened == PACKED_UNREADABLE) {
        startTextInput(input, &kDamagedSource, member, -1, path, onError);
        opened = PACKED_OPENED;
    }
    return opened;
}
