/*
 * Lets the text reader work on an archive's member as it does on a plain file. A table of
 * callbacks receives the member as an opaque state pointer, casts it back and forwards to the
 * library's packed reader.
 */
#include "packed_source.h"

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

// An empty failure text becomes NULL, which tells the caller there is none.
const char *memberFailure(void *state) {
    const char *failure = memberOf(state)->failure;
    return failure[0] ? failure : nullptr;
}

const TextSource kMemberSource = {readMember, seekMember, memberSize, closeMember, memberFailure};

} // namespace

PackedOpen openPackedText(TextInput *input, PackedMember *member, const char *path, MemberRule rule,
                          const void *context, TextInputErrorHandler onError) {
    PackedOpen opened = kelvra_private()->openPacked(member, path, rule, context, false);
    // Any other result leaves input untouched. After success member serves as the callbacks'
    // state, so it must stay in place until input is closed.
    if (opened == PACKED_OPENED)
        startTextInput(input, &kMemberSource, member, member->descriptor, path, onError);
    return opened;
}
