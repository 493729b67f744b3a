/*
 * The library's internal entry: what lumo, pinta and kelvra-update take from
 * the library beside its public C names, so that the search for nodelists
 * and the reading of packed ones exist once in a process. Not installed;
 * its layout is this build's own.
 */
#ifndef KELVRA_PRIVATE_H
#define KELVRA_PRIVATE_H

#include <cstddef>
#include <cstdint>

#include "kelvra.h"
#include "packed_member.h"

enum {
    LIST_NAME_SIZE = 256,  // a bare file name and its terminator
    LIST_CAUSE_SIZE = 256, // why a list is passed over
    LIST_LINE_SIZE = 256,  // the first line kept of a list
};

// A file of the directory that is a list: a numbered list (STEM.N, N all
// digits) or a packed one (STEM.Xdd, STEM.zip ...: an archive holding a
// numbered list of the stem; STEM.N.gz: a numbered list packed whole).
struct FoundList {
    char name[LIST_NAME_SIZE];      // the file's name, as found
    char stem[LIST_NAME_SIZE];      // its stem, as written in the name
    char member[LIST_NAME_SIZE];    // a packed list: the member read
    char firstLine[LIST_LINE_SIZE]; // its text's first line, without the line end
    bool packed;
    bool readAlone;              // packed: its first line read without the archive library
    bool wholeName;              // a numbered name packed whole (NODELIST.122.gz): any member
    int32_t number;              // N of its numbered name (the member's for a packed list)
    int32_t date;                // its first line's, year * 10000 + month * 100 + day, or -1
    bool diff;                   // its text is a nodediff: a list's first line, then a command
    bool damaged;                // the start of a nodediff, cut or garbled: cause says how
    bool noDiff;                 // damaged as no nodediff at all, under a nodediff's name
    bool empty;                  // its text is empty
    char cause[LIST_CAUSE_SIZE]; // why it is passed over, or "" for a candidate
    int error;                   // the system's error behind cause, or 0
    const char *directory;       // where it stands when not in its scan's directory (a
                                 // directory the week's files arrive in, ending in "/"), or NULL
    bool taken;                  // copied into the scan's directory from there by this run
};

// One scan of a directory: its lists, sorted by name in byte order.
struct ListScan {
    char directory[KELVRA_PATH_MAX]; // as the base gives it: "" or ending in "/"
    char stem[LIST_NAME_SIZE];       // the base's last component; "" for every network
    bool matched;                    // some name began with the stem
    FoundList *lists;
    std::size_t count, capacity;
};

struct KelvraPrivate {
    // Scans the directory of base, taken as FINDNODELIST takes it, for the
    // lists of its stem. Returns 0, or the errno of a failure (ENAMETOOLONG
    // for a base too long for a path, or why the directory cannot be read);
    // a directory that does not exist holds nothing.
    int (*scanLists)(const char *base, ListScan *scan);
    // Scans directory ("" for the current one, else ending in "/") for the
    // lists of every network but FidoNet's own: numbered and packed lists of
    // any stem but "nodelist" whose first line is a nodelist header (and no
    // nodediff's). Returns 0 or an errno, as scanLists.
    int (*scanNetworks)(const char *directory, ListScan *scan);
    // Scans the directory of base, taken as scanLists takes it, for its
    // nodediffs: files named nodediff.N, nodediff.Xdd or the stem's .Xdd,
    // plain or packed, whose text begins with a list's first line and goes
    // on with a command. A packed one's member is the first named as a
    // nodediff of the base, else the first whose text is one. Each list's
    // firstLine is the first line of the list it applies to; those that
    // cannot be read carry their cause; one that begins as a nodediff (";A")
    // but is cut inside its first line, ends after it, or goes on with no
    // command is damaged, its cause in the words of the update.
    int (*scanDiffs)(const char *base, ListScan *scan);
    // The same for another network's stem in directory ("" for the current
    // one, else ending in "/"): the stem's .Xdd alone, nodediff.N and
    // nodediff.Xdd being the default base's.
    int (*scanStemDiffs)(const char *directory, const char *stem, ListScan *scan);
    // The newest candidate of stem (NULL: the scan's own) by the rules of
    // FINDNODELIST; an undated list beside dated ones is given its cause.
    // NULL when there is none.
    const FoundList *(*newestList)(ListScan *scan, const char *stem);
    // Gives back what a scan holds.
    void (*freeScan)(ListScan *scan);
    // True when candidate ranks before other as the newer list, by the rule
    // of newestList (by date when both are dated).
    bool (*newerList)(const FoundList &candidate, const FoundList &other);
    // True when name is, letter case aside, stem "." and all digits.
    bool (*isNumberedList)(const char *name, const char *stem);
    // The member rule that takes a numbered list of the stem that its
    // context is (a terminated text).
    MemberRule numberedListMember;
    // The packed reader of packed_member.h.
    PackedOpen (*openPacked)(PackedMember *member, const char *path, MemberRule rule,
                             const void *context, bool peek);
    long (*readPacked)(PackedMember *member, char *data, std::size_t room);
    bool (*seekPacked)(PackedMember *member, int64_t offset);
    int64_t (*packedSize)(PackedMember *member);
    int (*closePacked)(PackedMember *member);
    // Examines the file at path as a list under a name no scan takes, its
    // first line read as a scan reads a list's: of its first regular member
    // when its bytes are a packed file's, else of its own text. Its name,
    // stem and number stay empty; one that cannot be read carries its cause.
    void (*examineFile)(const char *path, FoundList *list);
};

extern "C" KELVRA_API const KelvraPrivate *kelvra_private(void);

#endif
