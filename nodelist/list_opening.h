// Finding the newest list of a base and opening it, or opening any list or
// nodediff that a scan found: a plain file, or the member of a packed one.
// The lines of the lists passed over, a scan that failed and "No matching
// nodelist found" are reported here, once for every program.
#ifndef NODELIST_LIST_OPENING_H
#define NODELIST_LIST_OPENING_H

#include "kelvra.h"
#include "kelvra_private.h"
#include "nodelist_session.h"
#include "text_input.h"

enum ListOpening {
    LIST_OPENED,
    LIST_NONE_MATCHES,    // no name in the directory begins with the base
    LIST_ALL_PASSED_OVER, // lists there were, but every one was passed over
};

// What opening scan's newest list (newestList's) comes to: LIST_OPENED for
// a list, or for the base alone when names match but none is a list.
ListOpening openingOf(const ListScan &scan, const FoundList *newest);

// As openNodelist, but a directory without a list that can be read is
// returned rather than ended for (its lines passed over are written).
ListOpening tryOpenNodelist(NodelistSession *session, const char *base);

// Ends the program for a list not opened: "No matching nodelist found"
// (with " for @domain" when an address named the network) and
// STATUS_NO_NODELIST, or STATUS_CANNOT_OPEN after the lines passed over.
[[noreturn]] void endForMissingList(ListOpening opening, const char *domain = nullptr);

// Finds the newest nodelist for base (NULL: the default) and opens it,
// after a line for each list of the directory passed over ("<path>: <why>
// (passed over)"). Ends the program, after its message, with
// STATUS_CANNOT_OPEN when the base is too long, its directory cannot be
// read, every list was passed over or the nodelist cannot be opened (or is
// no regular file), and with STATUS_NO_NODELIST when none matches.
void openNodelist(NodelistSession *session, const char *base);

// Writes the line of each list of stem that scan passed over, in name order;
// true when there was one.
bool reportPassedOver(const ListScan &scan, const char *stem);

// Opens list of scan (NULL: the scan's base alone, as no list was found
// under another name) as the session's nodelist; ends the program as
// openNodelist does when it cannot be opened.
void openFoundList(NodelistSession *session, const ListScan &scan, const FoundList *list);

// Opens the file at path, named by its user rather than found by a scan, as
// input's text: the file itself, or, when its first bytes are a packed
// file's, its first regular member (member being the packed source's
// state); its display name, the file's or the member's name upper-cased,
// into displayName. Reports a failure as openListText does and returns
// false.
bool openNamedText(TextInput *input, PackedMember *member, const char *path,
                   char (&displayName)[KELVRA_PATH_MAX]);

// Reports a scan that could not be made (error, an errno): the perror form
// for base when it is too long for a path, else for the directory, named as
// the base gives it ("fido/", also when a part of it is longer than a name)
// or "." for the current one. Returns false, reporting nothing, when error
// is 0.
bool reportScanFailure(const ListScan &scan, int error, const char *base);

// Writes "No matching nodelist found", with " for @domain" when domain is
// not NULL.
void sayNoMatchingNodelist(const char *domain = nullptr);

// The path of found of scan: the directory it stands in, as given, and its
// name; the name every line about it gives.
void listPath(const ListScan &scan, const FoundList &found, char (&path)[KELVRA_PATH_MAX]);

// Opens found (of scan; its path into path) as input's text,
// member being the packed source's state: a nodediff's member is the one
// the scan found (by its name), a list's the first that is a numbered list
// of its stem. Reports a failure in the perror form (the archive library's
// words for a packed file) and returns false.
bool openListText(TextInput *input, PackedMember *member, const ListScan &scan,
                  const FoundList &found, char (&path)[KELVRA_PATH_MAX]);

#endif
