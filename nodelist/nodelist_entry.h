// One nodelist entry: its kind, its fields and its address, decided once
// from its line for every output that shows it.
#ifndef NODELIST_NODELIST_ENTRY_H
#define NODELIST_NODELIST_ENTRY_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// What a line's first field says. Hub, Down and Pvt keep the values that the
// net lister's exclusions have always had.
enum NodeKind : int32_t {
    NODE_OTHER = 0, // an ordinary node: no keyword, or one of no meaning here
    NODE_HUB = 1,
    NODE_DOWN = 2,
    NODE_PRIVATE = 3,
    NODE_HOLD = 4,
    NODE_ZONE = 5,
    NODE_REGION = 6,
    NODE_HOST = 7,
    NODE_POINT = 8, // a point of a pointlist that no Pvt, Hold or Down keyword marks
};

// The keyword that names kind ("" for an ordinary node).
const char *nodeKindName(NodeKind kind);

// True for the kinds whose line opens a section: Zone, Region and Host.
inline bool opensSection(NodeKind kind) {
    return kind == NODE_ZONE || kind == NODE_REGION || kind == NODE_HOST;
}

// The kind a keyword token names as a whole, letter case aside: Hub, Down,
// Pvt or Hold; NODE_OTHER for any other.
NodeKind keywordKind(const char *token);

// Zone, Region or Host when the line begins with that keyword, letter case
// counting (as the hunts compare); NODE_OTHER otherwise. Only the first
// characters decide, and the first one most often tells at once.
inline NodeKind sectionKindOfLine(const char *line) {
    // Compared a character at a time, each only after the one before it
    // matched, so that nothing past a line's end is read.
    switch (line[0]) {
    case 'Z': return line[1] == 'o' && line[2] == 'n' && line[3] == 'e' ? NODE_ZONE : NODE_OTHER;
    case 'R':
        return line[1] == 'e' && line[2] == 'g' && line[3] == 'i' && line[4] == 'o' &&
                       line[5] == 'n'
                   ? NODE_REGION
                   : NODE_OTHER;
    case 'H': return line[1] == 'o' && line[2] == 's' && line[3] == 't' ? NODE_HOST : NODE_OTHER;
    default: return NODE_OTHER;
    }
}

// A line as it stands in a reader's buffer (length bytes, not terminated)
// may open a section only when its first character is that of Zone,
// Region or Host.
inline bool mayOpenSection(char first) {
    return first == 'Z' || first == 'R' || first == 'H';
}

// A comment line: its first character is ";".
inline bool isCommentLine(const char *line) {
    return line[0] == ';';
}

// A line is split in a work copy of its first 255 characters.
enum { ENTRY_WORK_SIZE = 256 };

// The entry of one line. Every text field points into work and is never
// NULL: a field the line does not supply is "" (and so is every field
// after it). Underscores are blanks in all but keyword and flags. The
// fields may be changed in place (a translation) before they are shown.
struct NodelistEntry {
    NodeKind kind;
    bool numbered; // the line supplies its number field
    bool cut;      // the line runs on past work in the middle of a field: the
                   // last field work holds (its last flag, when it has flags)
                   // is not whole
    char *keyword, *number, *name, *location, *sysop, *phone, *baud, *flags;
    char work[ENTRY_WORK_SIZE];
};

// Splits line into entry as the nodelist tools do: the first seven fields
// are tokens between commas, a run of commas counting as one and leading
// commas skipped; a first token of digits only is the number, any other is
// the keyword and the number follows it. The flags are the rest of the
// line after the comma that ends the baud, commas and all. No field keeps
// the line end. cut tells whether the first 255 characters end inside a
// field. line is not changed.
void splitEntry(const char *line, NodelistEntry *entry);

// The same, but the fields after the phone are left empty: for what shows
// no baud and no flags (the search's lines), a shorter walk.
void splitEntryThroughPhone(const char *line, NodelistEntry *entry);

// The node number of the entry's number field (0 without one).
int32_t entryNumber(const NodelistEntry &entry);

// Takes the next flag of a flags field from *cursor, its text into *flag;
// the empty flags of a run of commas are passed over. Returns false when
// none is left.
inline bool nextFlag(const char **cursor, std::string_view *flag) {
    const char *p = *cursor;
    while (*p == ',')
        ++p;
    if (!*p) {
        *cursor = p;
        return false;
    }
    const char *end = p;
    while (*end && *end != ',') // flags are a few characters each
        ++end;
    *flag = std::string_view(p, static_cast<std::size_t>(end - p));
    *cursor = end;
    return true;
}

// True when flag is name (length letters, letter case aside) alone or
// followed by ":"; *value is then what follows the ":" (empty without one).
bool isFlagNamed(std::string_view flag, const char *name, std::size_t length,
                 std::string_view *value);

// True when the flags field holds the flag MO, letter case aside.
bool hasMailOnlyFlag(const char *flags);

// The hash of what an entry shows: its kind and its fields as split, so
// that two entries that show alike (a line that differs only in how its
// keyword is spelled or its commas run) hash alike.
uint64_t entryShownHash(const NodelistEntry &entry);

#endif
