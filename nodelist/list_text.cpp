/*
 * Opens what a scan found as text, in one of two ways: a plain file directly, or one member picked
 * out of an archive, with each kind of failure reported in its own form.
 */
#include "list_text.h"

#include "failure_report.h"
#include "nodelist_session.h"
#include "packed_source.h"
#include "text_scan.h"

bool openListText(TextInput *input, PackedMember *member, const ListScan &scan,
                  const FoundList &found, char (&path)[KELVRA_PATH_MAX]) {
    joinTexts(path, sizeof path, scan.directory, found.name);
    if (!found.packed) {
        TextOpenResult opened = openTextInput(input, path, reportReadError);
        if (opened == TEXT_NOT_REGULAR)
            reportNotRegularFile(path);
        else if (opened != TEXT_OPENED)
            reportFileError(path);
        return opened == TEXT_OPENED;
    }
    MemberRule rule = found.diff ? nullptr : kelvra_private()->numberedListMember;
    // The rule gets found.stem itself as its context, so the stem must last as long as input is
    // read.
    PackedOpen opened = openPackedText(input, member, path, rule, found.stem, reportReadError);
    if (opened == PACKED_SYSTEM_ERROR)
        reportFileError(path);
    else if (opened == PACKED_UNREADABLE)
        reportLibraryError(path, member->failure);
    else if (opened == PACKED_NOT_ONE)
        reportLibraryError(path, "no longer holds what it held");
    return opened == PACKED_OPENED;
}
