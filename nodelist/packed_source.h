// A packed nodelist as the text reader's source: its member read through the
// library's packed reader.
#ifndef NODELIST_PACKED_SOURCE_H
#define NODELIST_PACKED_SOURCE_H

#include "packed_member.h"
#include "text_input.h"

// Opens the member of the archive at path that rule takes (with context) as
// input's text, member being the source's state; onError as for
// openTextInput. Returns the packed reader's result: only after
// PACKED_OPENED is there anything to close (closeTextInput). A member the
// archive library cannot read from its start is opened all the same: its
// text fails, in the library's words, where reading begins, as a packed
// list's damage is met where reading reaches it.
PackedOpen openPackedText(TextInput *input, PackedMember *member, const char *path, MemberRule rule,
                          const void *context, TextInputErrorHandler onError);

#endif
