#include "nodelist_entry.h"

#include <cstring>

#include "kelvra.h"
#include "text_hash.h"
#include "text_scan.h"

namespace {

const struct {
    const char *word;
    NodeKind kind;
} kKeywords[] = {
    {"Hub", NODE_HUB},
    {"Down", NODE_DOWN},
    {"Pvt", NODE_PRIVATE},
    {"Hold", NODE_HOLD},
};

inline bool isFieldDelimiter(char c) {
    return c == ',' || c == '\n';
}

// True when the work copy of line (kept characters of it) ends inside a
// field: the line goes on past it, and neither the last character kept nor
// the first one left ends a field.
bool endsInsideField(const char *line, std::size_t kept) {
    return kept == ENTRY_WORK_SIZE - 1 && line[kept] && !isFieldDelimiter(line[kept]) &&
           !isFieldDelimiter(line[kept - 1]);
}

// Returns the next field of the line, or NULL at its end: as
// nextToken(cursor, ",\n"), delimiters in a row counting as one, in a loop
// of its own since fields are short and the split runs for every entry.
// With clean, its underscores become blanks (as CLEAN makes them) in the
// same pass.
char *nextField(char **cursor, bool clean) {
    char *start = *cursor;
    while (isFieldDelimiter(*start))
        ++start;
    if (!*start) {
        *cursor = start;
        return nullptr;
    }
    char *end = start;
    for (; *end && !isFieldDelimiter(*end); ++end) {
        if (clean && *end == '_')
            *end = ' ';
    }
    if (*end)
        *end++ = '\0';
    *cursor = end;
    return start;
}

// The rest of the line from cursor, its line ends before it passed over,
// up to the line's end (as nextToken(cursor, "\n") takes it), or NULL
// when nothing is left: the flags.
char *restOfLine(char *cursor) {
    while (*cursor == '\n')
        ++cursor;
    if (!*cursor)
        return nullptr;
    if (char *end = std::strchr(cursor, '\n'))
        *end = '\0';
    return cursor;
}

} // namespace

const char *nodeKindName(NodeKind kind) {
    switch (kind) {
    case NODE_HUB: return "Hub";
    case NODE_DOWN: return "Down";
    case NODE_PRIVATE: return "Pvt";
    case NODE_HOLD: return "Hold";
    case NODE_ZONE: return "Zone";
    case NODE_REGION: return "Region";
    case NODE_HOST: return "Host";
    case NODE_POINT: return "Point";
    case NODE_OTHER: break;
    }
    return "";
}

NodeKind keywordKind(const char *token) {
    for (const auto &keyword : kKeywords) {
        if (equalsIgnoringCase(token, keyword.word))
            return keyword.kind;
    }
    return NODE_OTHER;
}

namespace {

void splitFields(const char *line, NodelistEntry *entry, bool whole) {
    // Its first characters, terminated: past them only the next one is
    // looked at, to tell whether they end inside a field.
    std::size_t length = strnlen(line, sizeof entry->work - 1);
    std::memcpy(entry->work, line, length);
    entry->work[length] = '\0';
    char *empty = entry->work + length; // "" for every absent field
    entry->cut = endsInsideField(line, length);
    char **fields[] = {&entry->keyword, &entry->number, &entry->name, &entry->location,
                       &entry->sysop,   &entry->phone,  &entry->baud, &entry->flags};
    for (char **field : fields)
        *field = empty;
    entry->numbered = false;

    char *cursor = entry->work;
    // The keyword keeps its underscores; a first field of digits alone (the
    // number) has none to turn.
    char *first = nextField(&cursor, false);
    char *number = first;
    if (first && !STRISNUMERIC(first)) {
        entry->keyword = first;
        number = nextField(&cursor, true);
    }
    NodeKind section = sectionKindOfLine(line);
    entry->kind = section != NODE_OTHER ? section
                  : entry->keyword[0]   ? keywordKind(entry->keyword)
                                        : NODE_OTHER; // an ordinary node's line has no keyword
    if (!number)
        return;
    entry->numbered = true;
    entry->number = number;
    char **texts[] = {&entry->name, &entry->location, &entry->sysop, &entry->phone, &entry->baud};
    for (char **text : texts) {
        if (!whole && text == &entry->baud)
            return;
        char *field = nextField(&cursor, true);
        if (!field)
            return;
        *text = field;
    }
    if (char *flags = restOfLine(cursor))
        entry->flags = flags;
}

} // namespace

void splitEntry(const char *line, NodelistEntry *entry) {
    splitFields(line, entry, true);
}

void splitEntryThroughPhone(const char *line, NodelistEntry *entry) {
    splitFields(line, entry, false);
}

int32_t entryNumber(const NodelistEntry &entry) {
    return leadingDecimal(entry.number);
}

bool isFlagNamed(std::string_view flag, const char *name, std::size_t length,
                 std::string_view *value) {
    if (flag.size() < length || (flag.size() > length && flag[length] != ':'))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (asciiLower(flag[i]) != asciiLower(name[i]))
            return false;
    }
    *value = flag;
    value->remove_prefix(flag.size() == length ? length : length + 1);
    return true;
}

bool hasMailOnlyFlag(const char *flags) {
    std::string_view flag;
    while (nextFlag(&flags, &flag)) {
        if (flag.size() == 2 && beginsWithIgnoringCase(flag.data(), "MO", 2))
            return true;
    }
    return false;
}

uint64_t entryShownHash(const NodelistEntry &entry) {
    const char kind = static_cast<char>('0' + entry.kind);
    uint64_t hash = hashBytes(kTextHashStart, &kind, 1);
    for (const char *field :
         {entry.name, entry.location, entry.sysop, entry.phone, entry.baud, entry.flags}) {
        hash = hashBytes(hash, field, std::strlen(field));
        hash = hashBytes(hash, "", 1); // the field's end
    }
    return hash;
}
