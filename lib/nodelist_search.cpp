#include "nodelist_search.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "file_search.h"
#include "growing_array.h"
#include "nodelist_header.h"
#include "regular_file.h"
#include "text_scan.h"

namespace {

const char kDefaultStem[] = "nodelist";
const char kDiffStem[] = "nodediff";

enum ScanMode {
    SCAN_LISTS,
    SCAN_NETWORKS,
    SCAN_DIFFS,      // the base's nodediffs, nodediff.* among them
    SCAN_STEM_DIFFS, // those named by the base's own stem alone
};
const char kNoDate[] = "no date in its first line";
const char kEmpty[] = "empty file";
const char kNotADiff[] = "not a nodediff";

enum {
    FIRST_BYTES_SIZE = 512,
    FIRST_SCAN_CAPACITY = 16,
    MAX_MEMBERS_TRIED = 16, // an archive's members looked into for a nodediff's text
};
static_assert(static_cast<int>(FIRST_BYTES_SIZE) >= static_cast<int>(PACKED_PEEK_SIZE),
              "room for what a peek reads");

// The suffixes that name a packed list beside ".Xdd", a letter and two
// digits.
const char *const kPackedSuffixes[] = {".zip", ".gz", ".xz", ".bz2"};

// The suffix of a numbered name packed whole, as gzip(1) names it.
const char kWholeNameSuffix[] = ".gz";

// The extension of a numbered list's name: letter case aside, the name is
// the stem, "." and all digits (none counting as 0). NULL otherwise.
const char *numberedExtension(const char *name, const char *stem, std::size_t stemLength) {
    if (!beginsWithIgnoringCase(name, stem, stemLength) || name[stemLength] != '.' ||
        !STRISNUMERIC(name + stemLength + 1))
        return nullptr;
    return name + stemLength + 1;
}

bool letterAndTwoDigits(const char *extension);

bool isPackedExtension(const char *extension) {
    if (letterAndTwoDigits(extension))
        return true;
    for (const char *suffix : kPackedSuffixes) {
        if (equalsIgnoringCase(extension - 1, suffix))
            return true;
    }
    return false;
}

// The length of a numbered name that name packs whole (STEM.N.gz, letter
// case aside: the name without its suffix), or 0.
std::size_t wholeNameLength(const char *name, const char *stem, std::size_t stemLength) {
    std::size_t length = std::strlen(name), suffix = sizeof kWholeNameSuffix - 1;
    if (length <= stemLength + 1 + suffix ||
        !equalsIgnoringCase(name + length - suffix, kWholeNameSuffix) ||
        !beginsWithIgnoringCase(name, stem, stemLength) || name[stemLength] != '.')
        return 0;
    for (std::size_t i = stemLength + 1; i < length - suffix; ++i) {
        if (!isAsciiDigit(name[i]))
            return 0;
    }
    return length - suffix;
}

// The base as searched: the default stem for none, and the default stem
// inside the directory that a base ending in "/" or naming a directory
// names. False when it does not fit a path with its search pattern.
bool effectiveBase(const char *base, char (&path)[KELVRA_PATH_MAX]) {
    struct stat status;
    bool given = base != nullptr;
    if (!base)
        base = kDefaultStem;
    std::size_t length = std::strlen(base);
    bool directory = length > 0 && (base[length - 1] == '/' ||
                                    (given && stat(base, &status) == 0 && S_ISDIR(status.st_mode)));
    const char *separator = directory && base[length - 1] != '/' ? "/" : "";
    // The search pattern adds "*" to the base.
    return joinTexts(path, sizeof path - 1, base, separator, directory ? kDefaultStem : "");
}

FoundList *addList(ListScan *scan) {
    if (!roomForItem(&scan->lists, scan->count, &scan->capacity, FIRST_SCAN_CAPACITY))
        return nullptr;
    FoundList *list = &scan->lists[scan->count++];
    *list = FoundList{};
    list->date = -1;
    return list;
}

void passOver(FoundList *list, const char *cause, int error = 0) {
    std::snprintf(list->cause, sizeof list->cause, "%s", cause);
    list->error = error;
}

void passOverEmpty(FoundList *list) {
    passOver(list, kEmpty);
    list->empty = true;
}

void passOverFailure(FoundList *list, int error) {
    passOver(list, std::strerror(error), error);
}

// A nodediff begins with a list's first line and goes on with a command:
// "A", "C" or "D" and a count.
bool secondLineIsCommand(const char *text, std::size_t length, std::size_t firstEnd) {
    std::size_t at = firstEnd;
    if (at < length && text[at] == '\r')
        ++at;
    if (at >= length || text[at] != '\n')
        return false;
    ++at;
    if (at >= length || (text[at] != 'A' && text[at] != 'C' && text[at] != 'D'))
        return false;
    std::size_t digits = 0;
    while (++at < length && isAsciiDigit(text[at]))
        ++digits;
    return digits > 0 && at < length && (text[at] == '\r' || text[at] == '\n');
}

// True when text is all end-of-file mark and its padding: a 0x1A, then
// nothing but CR, LF and further 0x1A bytes.
bool onlyEndMark(const char *text, std::size_t length) {
    return length > 0 && text[0] == kEndOfFileMark &&
           std::all_of(text, text + length, isMarkPadding);
}

// Keeps the first line of length bytes of text; false when the text is
// empty (nothing, or a 0x1A with nothing but its padding after it).
bool keepFirstLine(FoundList *list, const char *text, std::size_t length) {
    std::size_t end = 0;
    while (end < length && text[end] != '\n' && text[end] != '\r')
        ++end;
    bool empty = length == 0 || onlyEndMark(text, length);
    std::size_t kept = end < sizeof list->firstLine - 1 ? end : sizeof list->firstLine - 1;
    std::memcpy(list->firstLine, text, kept);
    list->firstLine[kept] = '\0';
    if (std::memchr(list->firstLine, '\0', kept))
        list->firstLine[0] = '\0'; // a NUL byte: no header line
    list->date = nodelistHeaderDate(list->firstLine);
    list->diff = secondLineIsCommand(text, length, end);
    return !empty;
}

// True when something other than the end mark's padding follows offset:
// a text that begins with its mark is empty however far the padding runs.
bool textAfterPadding(int descriptor, off_t offset) {
    char ahead[FIRST_BYTES_SIZE];
    ssize_t count;
    while ((count = pread(descriptor, ahead, sizeof ahead, offset)) > 0) {
        if (!std::all_of(ahead, ahead + count, isMarkPadding))
            return true;
        offset += count;
    }
    return false;
}

// Reads the first bytes of the plain file at path into text; *empty says
// whether the file is empty, but for the end mark's padding. False, the
// list given its cause, when it cannot be read.
bool readPlainStart(FoundList *list, const char *path, char (&text)[FIRST_BYTES_SIZE],
                    std::size_t *length, bool *empty) {
    RegularFileOpen opened;
    int descriptor = openRegularFile(path, &opened);
    if (descriptor < 0) {
        if (opened == REGULAR_FILE_OTHER)
            passOver(list, "Not a regular file", EINVAL);
        else
            passOverFailure(list, errno);
        return false;
    }
    ssize_t count = pread(descriptor, text, sizeof text, 0);
    int error = errno;
    if (count >= 0) {
        *length = static_cast<std::size_t>(count);
        *empty = count == 0 || (onlyEndMark(text, *length) && !textAfterPadding(descriptor, count));
    }
    close(descriptor);
    if (count < 0)
        passOverFailure(list, error);
    return count >= 0;
}

void examinePlain(FoundList *list, const char *path) {
    char text[FIRST_BYTES_SIZE];
    std::size_t length;
    bool empty;
    if (!readPlainStart(list, path, text, &length, &empty))
        return;
    keepFirstLine(list, text, length);
    if (empty)
        passOverEmpty(list);
}

// Reads the first bytes of a packed member, up to size of them. Returns
// how many, or -1 when it failed: for a list, only when it failed before
// its first line, as a failure after it is met where the list is read.
long readFirstBytes(PackedMember *member, char *text, std::size_t size, bool list) {
    std::size_t length = 0;
    while (length < size) {
        long count = readPackedMember(member, text + length, size - length);
        if (count < 0) {
            bool firstLine = std::memchr(text, '\n', length) || std::memchr(text, '\r', length);
            return list && firstLine ? static_cast<long>(length) : -1;
        }
        if (count == 0)
            break;
        length += static_cast<std::size_t>(count);
    }
    return static_cast<long>(length);
}

bool isEmptyFile(const char *path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

// Looks into a file under a packed list's name; a whole name takes any
// member. False when it is no candidate: no archive at all, or none with a
// numbered list of the stem.
bool examinePacked(FoundList *list, const char *path, const char *stem) {
    list->packed = true;
    if (isEmptyFile(path)) {
        passOverEmpty(list); // a transfer that failed, as an empty plain list
        return true;
    }
    PackedMember member;
    MemberRule rule = list->wholeName ? nullptr : numberedListMember;
    PackedOpen opened = openPackedMember(&member, path, rule, stem, true);
    if (opened == PACKED_NOT_ONE)
        return false;
    if (opened == PACKED_SYSTEM_ERROR) {
        passOverFailure(list, errno);
        return true;
    }
    if (opened == PACKED_UNREADABLE) {
        passOver(list, member.failure);
        return true;
    }
    if (!list->wholeName) {
        std::snprintf(list->member, sizeof list->member, "%s", member.member);
        const char *extension = std::strrchr(member.member, '.');
        list->number = extension ? leadingDecimal(extension + 1) : 0;
    }
    list->readAlone = member.peeked;
    char text[FIRST_BYTES_SIZE];
    // What a peek read is all that ranks the list: its first bytes, or the
    // whole of a short member, or all before damage after its first line.
    long length = member.peeked ? static_cast<long>(member.peekedLength)
                                : readFirstBytes(&member, text, sizeof text, true);
    if (member.peeked)
        std::memcpy(text, member.peekedText, member.peekedLength);
    if (length < 0 && errno)
        passOverFailure(list, errno);
    else if (length < 0)
        passOver(list, member.failure);
    else if (!keepFirstLine(list, text, static_cast<std::size_t>(length)))
        passOverEmpty(list);
    closePackedMember(&member);
    return true;
}

// The length of a name's stem: up to its last ".".
std::size_t stemLengthOf(const char *name) {
    const char *dot = std::strrchr(name, '.');
    return dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
}

// The stem of another network's list: up to the "." of its number when
// its numbered name is packed whole (FSXNET.233.gz), else up to its last
// ".".
std::size_t networkStemLength(const char *name) {
    std::size_t length = stemLengthOf(name);
    const char *number = std::strrchr(name, '.');
    if (number && equalsIgnoringCase(number, kWholeNameSuffix)) {
        std::size_t dot = length;
        while (dot > 0 && isAsciiDigit(name[dot - 1]))
            --dot;
        if (dot > 0 && dot < length && name[dot - 1] == '.' &&
            wholeNameLength(name, name, dot - 1) > 0)
            return dot - 1;
    }
    return length;
}

void setStem(FoundList *list, const char *name, std::size_t length) {
    std::snprintf(list->stem, sizeof list->stem, "%.*s", static_cast<int>(length), name);
}

// Examines one name of the directory for stem (stemLength characters);
// adds it to the scan when it is a list.
void examine(ListScan *scan, const char *name, const char *stem, std::size_t stemLength,
             bool network) {
    const char *extension = numberedExtension(name, stem, stemLength);
    std::size_t wholeName = extension ? 0 : wholeNameLength(name, stem, stemLength);
    bool packed = !extension && name[stemLength] == '.' &&
                  (wholeName > 0 || isPackedExtension(name + stemLength + 1));
    if (!extension && !packed)
        return;
    char path[KELVRA_PATH_MAX];
    if (!joinTexts(path, sizeof path, scan->directory, name))
        return; // a path that does not fit is passed over
    char stemText[LIST_NAME_SIZE];
    std::snprintf(stemText, sizeof stemText, "%.*s", static_cast<int>(stemLength), stem);
    std::size_t mark = scan->count;
    FoundList *list = addList(scan);
    if (!list)
        return;
    std::snprintf(list->name, sizeof list->name, "%s", name);
    setStem(list, name, stemLength);
    if (wholeName > 0) {
        // Its number and the name it shows are its own, whatever its member.
        list->wholeName = true;
        list->number = leadingDecimal(name + stemLength + 1);
        std::snprintf(list->member, sizeof list->member, "%.*s", static_cast<int>(wholeName), name);
    }
    if (extension) {
        list->number = leadingDecimal(extension);
        examinePlain(list, path);
    } else if (!examinePacked(list, path, stemText)) {
        scan->count = mark;
        return;
    }
    // Another network's list says so in its first line; a nodediff, whose
    // first line is a list's, is none.
    if (network && !list->cause[0] && (!isNodelistHeader(list->firstLine) || list->diff))
        scan->count = mark;
}

bool byName(const FoundList &first, const FoundList &second) {
    return std::strcmp(first.name, second.name) < 0;
}

bool letterAndTwoDigits(const char *extension) {
    return isAsciiLetter(extension[0]) && isAsciiDigit(extension[1]) &&
           isAsciiDigit(extension[2]) && extension[3] == '\0';
}

// What the first bytes of a file under a nodediff's name hold.
enum DiffShape {
    NOT_A_DIFF,     // no nodediff: a list, or anything else
    A_DIFF,         // a list's first line, then a command
    A_DAMAGED_DIFF, // the start of one, cut or garbled in its first lines
};

// True when text from at holds nothing but the end mark's padding, or
// nothing at all, up to its end (complete: the whole text is there).
bool endsAt(const char *text, std::size_t length, std::size_t at, bool complete) {
    return complete && std::all_of(text + at, text + length, isMarkPadding);
}

bool isCommandLetter(char c) {
    c = static_cast<char>(c & ~0x20);
    return c == 'A' || c == 'C' || c == 'D';
}

// Tells a nodediff from the first length bytes of a text (complete: they
// are the whole text), in the words of the update for a damaged one. A
// nodediff begins with ";A"; its first line is a list's (dated) and ends,
// and its second line is a command: "A", "C" or "D" and a count.
DiffShape diffShapeOf(const char *text, std::size_t length, bool complete,
                      char (&why)[LIST_CAUSE_SIZE]) {
    if (length < 2 || text[0] != ';' || text[1] != 'A')
        return NOT_A_DIFF;
    std::size_t end = 0;
    while (end < length && text[end] != '\n' && text[end] != '\r')
        ++end;
    if (end == length) {
        if (!complete)
            return NOT_A_DIFF; // a first line longer than any list's
        std::snprintf(why, sizeof why, "it ends inside its first line");
        return A_DAMAGED_DIFF;
    }
    std::size_t second = end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n');
    ++second;
    if (endsAt(text, length, second, complete)) {
        std::snprintf(why, sizeof why, "it ends after its first line");
        return A_DAMAGED_DIFF;
    }
    if (second >= length || !isCommandLetter(text[second]))
        return NOT_A_DIFF;
    // The command ends with its line, or where the text ends.
    std::size_t commandEnd = second;
    while (commandEnd < length && text[commandEnd] != '\n' && text[commandEnd] != '\r' &&
           !(text[commandEnd] == kEndOfFileMark && endsAt(text, length, commandEnd, complete)))
        ++commandEnd;
    bool valid = (text[second] == 'A' || text[second] == 'C' || text[second] == 'D') &&
                 commandEnd > second + 1 &&
                 std::all_of(text + second + 1, text + commandEnd, isAsciiDigit);
    if (!valid) {
        int shown = static_cast<int>(commandEnd - second < 32 ? commandEnd - second : 32);
        std::snprintf(why, sizeof why, "\"%.*s\" at line 2 is no command", shown, text + second);
        return A_DAMAGED_DIFF;
    }
    char first[LIST_LINE_SIZE];
    std::size_t kept = end < sizeof first - 1 ? end : sizeof first - 1;
    std::memcpy(first, text, kept);
    first[kept] = '\0';
    if (std::memchr(first, '\0', kept) || !isNodelistHeader(first)) {
        std::snprintf(why, sizeof why, "its first line carries no date");
        return A_DAMAGED_DIFF;
    }
    return A_DIFF;
}

// Takes what a nodediff's first bytes say: a nodediff is kept (a damaged
// one with its damage), an empty text is passed over, anything else is no
// nodediff: kept as damaged when it stands under no other name (named,
// where a file of the name can only be a nodediff), else left out. False
// when it is left out.
bool keepDiffStart(FoundList *list, const char *text, std::size_t length, bool empty, bool named) {
    keepFirstLine(list, text, length);
    if (empty) {
        passOverEmpty(list);
        return true;
    }
    DiffShape shape = diffShapeOf(text, length, length < FIRST_BYTES_SIZE, list->cause);
    if (shape == NOT_A_DIFF && named) {
        passOver(list, kNotADiff);
        list->noDiff = true;
        shape = A_DAMAGED_DIFF;
    }
    list->diff = shape == A_DIFF;
    list->damaged = shape == A_DAMAGED_DIFF;
    return shape != NOT_A_DIFF;
}

// The nodediff names of a base (stemLength characters of stem): the rule
// of a packed nodediff's member, as of its own name.
struct DiffNames {
    const char *stem;
    std::size_t stemLength;
};

// nodediff.NNN or nodediff.Xdd, letter case aside; nodediff.NNN.gz packs
// one whole.
bool isNodediffName(const char *name) {
    std::size_t diffLength = sizeof kDiffStem - 1;
    if (wholeNameLength(name, kDiffStem, diffLength) > 0)
        return true;
    if (!beginsWithIgnoringCase(name, kDiffStem, diffLength) || name[diffLength] != '.')
        return false;
    const char *extension = name + diffLength + 1;
    return (*extension && STRISNUMERIC(extension)) || letterAndTwoDigits(extension);
}

// A nodediff's name: nodediff.NNN or nodediff.Xdd (or one packed whole), or
// the stem's .Xdd (NODELIST.Z59, tqwnet.d55), letter case aside.
bool isDiffName(const char *name, const char *stem, std::size_t stemLength) {
    return isNodediffName(name) ||
           (beginsWithIgnoringCase(name, stem, stemLength) && name[stemLength] == '.' &&
            letterAndTwoDigits(name + stemLength + 1));
}

bool diffNamedMember(const char *bareName, const void *context) {
    const DiffNames *names = static_cast<const DiffNames *>(context);
    return isDiffName(bareName, names->stem, names->stemLength);
}

// The members of an archive whose text is no nodediff, passed over in the
// search for the first one that is.
struct MembersTried {
    char names[MAX_MEMBERS_TRIED][PACKED_NAME_SIZE];
    std::size_t count;
};

bool untriedMember(const char *bareName, const void *context) {
    const MembersTried *tried = static_cast<const MembersTried *>(context);
    for (std::size_t i = 0; i < tried->count; ++i) {
        if (std::strcmp(tried->names[i], bareName) == 0)
            return false;
    }
    return true;
}

// Reads the first bytes of member (open) and closes it; false, the list
// given its cause, when they cannot be read.
bool readMemberStart(FoundList *list, PackedMember *member, char (&text)[FIRST_BYTES_SIZE],
                     std::size_t *length) {
    long count = readFirstBytes(member, text, sizeof text, false);
    if (count < 0)
        passOver(list, errno ? std::strerror(errno) : member->failure, errno);
    closePackedMember(member);
    *length = count < 0 ? 0 : static_cast<std::size_t>(count);
    return count >= 0;
}

void takeMember(FoundList *list, const PackedMember &member) {
    list->packed = true;
    std::snprintf(list->member, sizeof list->member, "%s", member.member);
    list->readAlone = member.peeked;
}

// The archive's member that is a nodediff: the first regular one named as
// a nodediff of the base, else the first whose text is one. False when it
// holds none.
bool examinePackedDiff(FoundList *list, const char *path, const DiffNames &names) {
    PackedMember member;
    PackedOpen opened = openPackedMember(&member, path, diffNamedMember, &names, true);
    char text[FIRST_BYTES_SIZE];
    std::size_t length;
    if (opened == PACKED_OPENED) {
        takeMember(list, member);
        return !readMemberStart(list, &member, text, &length) ||
               keepDiffStart(list, text, length, onlyEndMark(text, length) || length == 0, false);
    }
    static MembersTried tried;
    tried.count = 0;
    while (opened == PACKED_NOT_ONE && tried.count < MAX_MEMBERS_TRIED) {
        opened = openPackedMember(&member, path, untriedMember, &tried, true);
        if (opened != PACKED_OPENED)
            break;
        std::snprintf(tried.names[tried.count++], sizeof tried.names[0], "%s", member.member);
        if (!readMemberStart(list, &member, text, &length)) {
            takeMember(list, member);
            return true;
        }
        char why[LIST_CAUSE_SIZE];
        if (diffShapeOf(text, length, length < FIRST_BYTES_SIZE, why) == A_DIFF) {
            takeMember(list, member);
            return keepDiffStart(list, text, length, false, false);
        }
        opened = PACKED_NOT_ONE;
    }
    if (opened == PACKED_UNREADABLE)
        passOver(list, member.failure);
    else if (opened == PACKED_SYSTEM_ERROR)
        passOverFailure(list, errno);
    if (list->cause[0])
        list->packed = true;
    return list->cause[0] != '\0';
}

// Looks into a file under a nodediff's name, plain or packed; keeps it when
// its (unpacked) text is a nodediff, damaged or not, or it cannot be read.
void examineDiff(ListScan *scan, const char *name, const DiffNames &names) {
    char path[KELVRA_PATH_MAX];
    if (!joinTexts(path, sizeof path, scan->directory, name))
        return;
    std::size_t mark = scan->count;
    FoundList *list = addList(scan);
    if (!list)
        return;
    std::snprintf(list->name, sizeof list->name, "%s", name);
    setStem(list, name, stemLengthOf(name));
    PackedMember sniff;
    PackedOpen opened = openPackedMember(&sniff, path, nullptr, nullptr, true);
    if (opened == PACKED_OPENED)
        closePackedMember(&sniff);
    bool kept;
    if (opened == PACKED_NOT_ONE && sniff.format == PACKED_NO_ARCHIVE) {
        char text[FIRST_BYTES_SIZE];
        std::size_t length;
        bool empty;
        // A plain file under a nodediff's name is no packed list: it can
        // only be a nodediff.
        kept = !readPlainStart(list, path, text, &length, &empty) ||
               keepDiffStart(list, text, length, empty, true);
    } else {
        kept = examinePackedDiff(list, path, names);
    }
    if (!kept)
        scan->count = mark;
}

// Walks the names of pattern's directory that begin with its stem, each
// handed to examine. Returns 0 or the errno of a failure.
int walkDirectory(ListScan *scan, const char *pattern, const char *stem, ScanMode mode) {
    FileSearch files;
    char name[FILE_SEARCH_NAME_SIZE];
    FileSearchResult result = findFirstFile(&files, pattern, name);
    if (result == FILE_NONE)
        return 0;
    if (result == FILE_FAILED)
        return errno;
    std::size_t stemLength = std::strlen(stem);
    const DiffNames names = {stem, stemLength};
    do {
        if (mode == SCAN_DIFFS || mode == SCAN_STEM_DIFFS) {
            if (isDiffName(name, stem, stemLength) && (mode == SCAN_DIFFS || !isNodediffName(name)))
                examineDiff(scan, name, names);
        } else if (mode == SCAN_NETWORKS) {
            // FidoNet's stems: its lists', and its nodediffs' (nodediff.N,
            // even one whose text is no nodediff any more).
            std::size_t length = networkStemLength(name);
            bool fidonet =
                (length == sizeof kDefaultStem - 1 &&
                 beginsWithIgnoringCase(name, kDefaultStem, length)) ||
                (length == sizeof kDiffStem - 1 && beginsWithIgnoringCase(name, kDiffStem, length));
            if (!fidonet)
                examine(scan, name, name, length, true);
        } else {
            scan->matched = true;
            examine(scan, name, stem, stemLength, false);
        }
    } while ((result = findNextFile(&files, name)) == FILE_FOUND);
    int error = result == FILE_FAILED ? errno : 0;
    findClose(&files);
    return error;
}

void sortScan(ListScan *scan) {
    std::sort(scan->lists, scan->lists + scan->count, byName);
}

// A candidate newer than the best so far, by date when dated.
bool newer(const FoundList &candidate, const FoundList &best, bool byDate) {
    if (byDate && candidate.date != best.date)
        return candidate.date > best.date;
    if (!byDate && candidate.number != best.number)
        return candidate.number > best.number;
    if (candidate.packed != best.packed)
        return !candidate.packed;
    if (byDate && candidate.number != best.number)
        return candidate.number > best.number;
    return std::strcmp(candidate.name, best.name) < 0;
}

} // namespace

bool isNumberedList(const char *name, const char *stem) {
    return numberedExtension(name, stem, std::strlen(stem)) != nullptr;
}

bool numberedListMember(const char *bareName, const void *stem) {
    return isNumberedList(bareName, static_cast<const char *>(stem));
}

bool newerList(const FoundList &candidate, const FoundList &other) {
    return newer(candidate, other, candidate.date >= 0 && other.date >= 0);
}

void examineFile(const char *path, FoundList *list) {
    *list = FoundList{};
    list->wholeName = true; // no name to take a member by: its first regular one
    if (!examinePacked(list, path, "")) {
        list->packed = false;
        examinePlain(list, path);
    }
}

namespace {

// Starts a scan of base's directory for its stem: the directory part as
// the base gives it, and the search pattern of the names wanted, those
// that begin with the stem or every one.
int startScan(const char *base, ListScan *scan, bool namesOfStem,
              char (&pattern)[KELVRA_PATH_MAX]) {
    *scan = ListScan{};
    char path[KELVRA_PATH_MAX];
    if (!effectiveBase(base, path))
        return ENAMETOOLONG;
    const char *stem = lastPathComponent(path);
    std::size_t directoryLength = static_cast<std::size_t>(stem - path);
    std::memcpy(scan->directory, path, directoryLength);
    scan->directory[directoryLength] = '\0';
    if (!joinTexts(scan->stem, sizeof scan->stem, stem, "")) {
        // Longer than any file name: no name can begin with it.
        scan->stem[0] = '\0';
        pattern[0] = '\0';
        return 0;
    }
    joinTexts(pattern, sizeof pattern, scan->directory, namesOfStem ? stem : "", "*");
    return 0;
}

} // namespace

int scanLists(const char *base, ListScan *scan) {
    char pattern[KELVRA_PATH_MAX];
    int error = startScan(base, scan, true, pattern);
    if (error)
        return error;
    error = walkDirectory(scan, pattern, scan->stem, SCAN_LISTS);
    sortScan(scan);
    return error;
}

int scanDiffs(const char *base, ListScan *scan) {
    char pattern[KELVRA_PATH_MAX];
    int error = startScan(base, scan, false, pattern);
    if (error)
        return error;
    error = walkDirectory(scan, pattern, scan->stem, SCAN_DIFFS);
    sortScan(scan);
    return error;
}

int scanStemDiffs(const char *directory, const char *stem, ListScan *scan) {
    *scan = ListScan{};
    char pattern[KELVRA_PATH_MAX];
    if (!joinTexts(scan->directory, sizeof scan->directory, directory, "") ||
        !joinTexts(scan->stem, sizeof scan->stem, stem, "") ||
        !joinTexts(pattern, sizeof pattern, directory, stem, "*"))
        return ENAMETOOLONG;
    int error = walkDirectory(scan, pattern, scan->stem, SCAN_STEM_DIFFS);
    sortScan(scan);
    return error;
}

int scanNetworks(const char *directory, ListScan *scan) {
    *scan = ListScan{};
    char pattern[KELVRA_PATH_MAX];
    if (!joinTexts(pattern, sizeof pattern, directory, "*"))
        return ENAMETOOLONG;
    joinTexts(scan->directory, sizeof scan->directory, directory, "");
    int error = walkDirectory(scan, pattern, "", SCAN_NETWORKS);
    sortScan(scan);
    return error;
}

namespace {

const FoundList *chooseNewest(ListScan *scan, const char *stem) {
    bool dated = false, undated = false;
    for (std::size_t i = 0; i < scan->count; ++i) {
        const FoundList &list = scan->lists[i];
        if (list.cause[0] || !equalsIgnoringCase(list.stem, stem))
            continue;
        (list.date >= 0 ? dated : undated) = true;
    }
    const FoundList *best = nullptr;
    for (std::size_t i = 0; i < scan->count; ++i) {
        FoundList &list = scan->lists[i];
        if (list.cause[0] || !equalsIgnoringCase(list.stem, stem))
            continue;
        if (dated && undated && list.date < 0) {
            passOver(&list, kNoDate);
            continue;
        }
        if (!best || newer(list, *best, dated))
            best = &list;
    }
    return best;
}

} // namespace

const FoundList *newestList(ListScan *scan, const char *stem) {
    if (!stem)
        stem = scan->stem;
    const FoundList *best = chooseNewest(scan, stem);
    // A packed list whose first line was read without the archive library
    // needs it now: when it cannot be loaded, every such list is passed
    // over, as those read with it were, and the choice made again.
    const char *failure = best && best->readAlone ? packedLibraryFailure() : nullptr;
    if (!failure)
        return best;
    for (std::size_t i = 0; i < scan->count; ++i) {
        FoundList &list = scan->lists[i];
        if (list.readAlone && !list.cause[0] && equalsIgnoringCase(list.stem, stem))
            passOver(&list, failure);
    }
    return chooseNewest(scan, stem);
}

void freeScan(ListScan *scan) {
    std::free(scan->lists);
    scan->lists = nullptr;
    scan->count = scan->capacity = 0;
}
