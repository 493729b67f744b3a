// A list or nodediff that a scan found, opened as text: a plain file, or
// the member of a packed one.
#ifndef NODELIST_LIST_TEXT_H
#define NODELIST_LIST_TEXT_H

#include "kelvra_private.h"
#include "text_input.h"

// Opens found (of scan's directory) as input's text, member being the
// packed source's state. A nodediff's member is the archive's first regular
// file, a list's the first that is a numbered list of its stem. Reports a
// failure in the perror form (the archive library's words for a packed
// file) and returns false.
bool openListText(TextInput *input, PackedMember *member, const ListScan &scan,
                  const FoundList &found, char (&path)[KELVRA_PATH_MAX]);

#endif
