#include "list_opening.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "failure_report.h"
#include "network_domain.h"
#include "packed_source.h"
#include "run_status.h"
#include "terminal_output.h"
#include "text_scan.h"

namespace {

void makeDisplayName(const char *path, char *name, std::size_t size) {
    std::snprintf(name, size, "%s", lastPathComponent(path));
    STRTOUPPER(name);
}

// The member that the scan of a nodediff found, by its name: the first of
// that name is the one the scan read.
bool namedMember(const char *bareName, const void *name) {
    return std::strcmp(bareName, static_cast<const char *>(name)) == 0;
}

// Opens the file at path itself as input's text. Reports a failure.
bool openPlainText(TextInput *input, const char *path) {
    TextOpenResult opened = openTextInput(input, path, reportReadError);
    if (opened == TEXT_NOT_REGULAR)
        reportNotRegularFile(path);
    else if (opened != TEXT_OPENED)
        reportFileError(path);
    return opened == TEXT_OPENED;
}

// True when the packed file at path was opened (opened); else reports why
// not, with none (no member of it is wanted) in the words given.
bool packedTextOpened(PackedOpen opened, const char *path, const PackedMember &member,
                      const char *none) {
    if (opened == PACKED_SYSTEM_ERROR)
        reportFileError(path);
    else if (opened == PACKED_UNREADABLE)
        reportLibraryError(path, member.failure);
    else if (opened == PACKED_NOT_ONE)
        reportLibraryError(path, none);
    return opened == PACKED_OPENED;
}

// Opens the text of the file at path: the file itself, or, when packed, its
// member that a list's rule takes (stem, the rule's context, lasting as
// long as the text is read) or, for a nodediff, the member of that name.
// Reports a failure.
bool openText(TextInput *input, PackedMember *member, const char *path, const FoundList *found,
              const char *stem) {
    bool packed = found && found->packed, diff = found && (found->diff || found->damaged);
    if (!packed)
        return openPlainText(input, path);
    // A nodediff's member is the one its scan found; that of a numbered name
    // packed whole, the archive's first regular file.
    MemberRule rule = diff               ? namedMember
                      : found->wholeName ? nullptr
                                         : kelvra_private()->numberedListMember;
    const void *context = diff ? static_cast<const void *>(found->member) : stem;
    PackedOpen opened = openPackedText(input, member, path, rule, context, reportReadError);
    return packedTextOpened(opened, path, *member,
                            diff ? "no longer holds what it held" : "no nodelist in it any more");
}

// Names that begin with the base but are no list leave the base alone to
// be read, when a file has that name.
bool baseAloneExists(const ListScan &scan) {
    char path[KELVRA_PATH_MAX];
    struct stat status;
    joinTexts(path, sizeof path, scan.directory, scan.stem);
    return stat(path, &status) == 0 || errno != ENOENT;
}

} // namespace

bool reportScanFailure(const ListScan &scan, int error, const char *base) {
    if (!error)
        return false;
    errno = error;
    // A base too long for a path is named whole; a directory that cannot be
    // read (a part of it longer than a name can be among the causes), as
    // the base gives it.
    reportFileError(error == ENAMETOOLONG && base && !scan.directory[0] ? base
                    : scan.directory[0]                                 ? scan.directory
                                                                        : ".");
    return true;
}

void sayNoMatchingNodelist(const char *domain) {
    if (domain)
        reportLine("No matching nodelist found for @%s\n", domain);
    else
        reportLine("No matching nodelist found\n");
}

bool reportPassedOver(const ListScan &scan, const char *stem) {
    bool said = false;
    for (std::size_t i = 0; i < scan.count; ++i) {
        const FoundList &list = scan.lists[i];
        if (!list.cause[0] || !equalsIgnoringCase(list.stem, stem))
            continue;
        char path[KELVRA_PATH_MAX];
        listPath(scan, list, path);
        reportLine("%s: %s (passed over)\n", path, list.cause);
        said = true;
    }
    return said;
}

void listPath(const ListScan &scan, const FoundList &found, char (&path)[KELVRA_PATH_MAX]) {
    joinTexts(path, sizeof path, found.directory ? found.directory : scan.directory, found.name);
}

bool openListText(TextInput *input, PackedMember *member, const ListScan &scan,
                  const FoundList &found, char (&path)[KELVRA_PATH_MAX]) {
    listPath(scan, found, path);
    return openText(input, member, path, &found, found.stem);
}

bool openNamedText(TextInput *input, PackedMember *member, const char *path,
                   char (&displayName)[KELVRA_PATH_MAX]) {
    // The packed reader tells a packed file by its first bytes.
    PackedOpen opened = openPackedText(input, member, path, nullptr, nullptr, reportReadError);
    if (opened == PACKED_OPENED) {
        makeDisplayName(member->member, displayName, sizeof displayName);
        return true;
    }
    // A packed file that fails is said as one: its bytes are no text.
    if (member->format != PACKED_NO_ARCHIVE)
        return packedTextOpened(opened, path, *member, "no file in it");
    // Plain text, or a file that cannot be opened or read, said in the plain way.
    if (!openPlainText(input, path))
        return false;
    makeDisplayName(path, displayName, sizeof displayName);
    return true;
}

void openFoundList(NodelistSession *session, const ListScan &scan, const FoundList *list) {
    // A list's path fitted when the scan found it, as the base did.
    joinTexts(session->path, sizeof session->path, scan.directory, list ? list->name : scan.stem);
    joinTexts(session->stem, sizeof session->stem, list ? list->stem : scan.stem, "");
    domainOfStem(session->stem, session->domain);
    bool packed = list && list->packed;
    if (!openText(&session->input, &session->packed, session->path, list, session->stem))
        std::exit(STATUS_CANNOT_OPEN);
    // A packed nodelist is shown by the name of the nodelist it holds (a
    // whole name packed, by that name).
    makeDisplayName(packed ? list->member : session->path, session->displayName,
                    sizeof session->displayName);
    session->length = 0;
    session->seeked = false;
    session->skippingLine = false;
}

ListOpening openingOf(const ListScan &scan, const FoundList *newest) {
    if (!scan.matched || (!newest && scan.count == 0 && !baseAloneExists(scan)))
        return LIST_NONE_MATCHES;
    if (!newest && scan.count > 0)
        return LIST_ALL_PASSED_OVER; // lists there were, but none that can be read
    return LIST_OPENED;
}

ListOpening tryOpenNodelist(NodelistSession *session, const char *base) {
    ListScan scan;
    int error = kelvra_private()->scanLists(base, &scan);
    if (reportScanFailure(scan, error, base))
        std::exit(STATUS_CANNOT_OPEN);
    const FoundList *newest = kelvra_private()->newestList(&scan, nullptr);
    reportPassedOver(scan, scan.stem);
    ListOpening opening = openingOf(scan, newest);
    if (opening == LIST_OPENED)
        openFoundList(session, scan, newest);
    kelvra_private()->freeScan(&scan);
    return opening;
}

void endForMissingList(ListOpening opening, const char *domain) {
    if (opening == LIST_NONE_MATCHES) {
        sayNoMatchingNodelist(domain);
        std::exit(STATUS_NO_NODELIST);
    }
    std::exit(STATUS_CANNOT_OPEN); // the lines passed over say why
}

void openNodelist(NodelistSession *session, const char *base) {
    ListOpening opening = tryOpenNodelist(session, base);
    if (opening != LIST_OPENED)
        endForMissingList(opening);
}
