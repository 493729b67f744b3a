#include "entry_json.h"

#include <cstring>

#include "cp437_text.h"
#include "internet_flags.h"
#include "network_domain.h"
#include "node_address.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

enum {
    JSON_LINE_BUFFER_SIZE = 8192,
    MAX_NUMERIC_BAUD_DIGITS = 9, // fits a 32-bit number
    NUMBER_TEXT_SIZE = 16,
};

// A JSON line built in a buffer of its own and written in pieces of that
// size: each line is made from its entry alone.
struct JsonLine {
    FILE *out;
    std::size_t used;
    char text[JSON_LINE_BUFFER_SIZE];
};

void flushLine(JsonLine *line) {
    // One thread writes: the stream needs no lock for each line.
    fwrite_unlocked(line->text, 1, line->used, line->out);
    line->used = 0;
}

void appendInPieces(JsonLine *line, const char *bytes, std::size_t length) {
    while (length > 0) {
        if (line->used == sizeof line->text)
            flushLine(line);
        std::size_t room = sizeof line->text - line->used;
        std::size_t piece = length < room ? length : room;
        std::memcpy(line->text + line->used, bytes, piece);
        line->used += piece;
        bytes += piece;
        length -= piece;
    }
}

// Nearly every append fits in what the buffer has left.
inline void appendBytes(JsonLine *line, const char *bytes, std::size_t length) {
    if (length <= sizeof line->text - line->used) {
        std::memcpy(line->text + line->used, bytes, length);
        line->used += length;
        return;
    }
    appendInPieces(line, bytes, length);
}

void appendString(JsonLine *line, const char *text) {
    appendBytes(line, text, std::strlen(text));
}

// A literal, its length known where it is written.
template <std::size_t Size> void append(JsonLine *line, const char (&text)[Size]) {
    appendBytes(line, text, Size - 1);
}

void appendNumber(JsonLine *line, int32_t number) {
    char text[NUMBER_TEXT_SIZE];
    TextBuilder digits = textBuilderOf(text);
    appendDecimal(&digits, number);
    appendBytes(line, digits.text, digits.used);
}

// JSON's escapes for the characters that may not stand in a string.
void appendEscaped(JsonLine *line, unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    switch (c) {
    case '"': append(line, "\\\""); return;
    case '\\': append(line, "\\\\"); return;
    case '\n': append(line, "\\n"); return;
    case '\r': append(line, "\\r"); return;
    case '\t': append(line, "\\t"); return;
    default: break;
    }
    char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
    appendBytes(line, escape, sizeof escape);
}

// A JSON string of text's bytes, which are valid UTF-8.
void appendUtf8String(JsonLine *line, const char *text, std::size_t length) {
    append(line, "\"");
    std::size_t plain = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        appendBytes(line, text + plain, i - plain);
        appendEscaped(line, c);
        plain = i + 1;
    }
    appendBytes(line, text + plain, length - plain);
    append(line, "\"");
}

inline bool isPlainJsonByte(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// The bytes of word (8 of a text) that are below 0x20 or 0x80 and above,
// '"' or '\\', marked in their top bits; a byte after a marked one may be
// marked too, which only sends the text the careful way.
inline uint64_t unplainBytes(uint64_t word) {
    const uint64_t ones = 0x0101010101010101u, tops = 0x8080808080808080u;
    uint64_t quote = word ^ (ones * '"'), backslash = word ^ (ones * '\\');
    return (word | ((word - ones * 0x20) & ~word) | ((quote - ones) & ~quote) |
            ((backslash - ones) & ~backslash)) &
           tops;
}

// True when text is plain ASCII without a character to escape, as nearly
// every field of a nodelist is: eight bytes at a time (the last eight may
// overlap those before), a short text a byte at a time.
bool isPlainJson(const char *text, std::size_t length) {
    uint64_t word;
    if (length < sizeof word) {
        for (std::size_t i = 0; i < length; ++i) {
            if (!isPlainJsonByte(static_cast<unsigned char>(text[i])))
                return false;
        }
        return true;
    }
    for (std::size_t i = 0; length - i > sizeof word; i += sizeof word) {
        std::memcpy(&word, text + i, sizeof word);
        if (unplainBytes(word))
            return false;
    }
    std::memcpy(&word, text + length - sizeof word, sizeof word);
    return unplainBytes(word) == 0;
}

// A nodelist text as a JSON string, as UTF-8 whatever it was written in.
void appendText(JsonLine *line, const char *text, std::size_t length) {
    if (isPlainJson(text, length)) {
        appendBytes(line, "\"", 1);
        appendBytes(line, text, length);
        appendBytes(line, "\"", 1);
        return;
    }
    char utf8[CP437_UTF8_SIZE];
    if (isAsciiOrUtf8(text, length)) {
        appendUtf8String(line, text, length);
        return;
    }
    std::size_t converted = cp437ToUtf8(text, length, utf8, sizeof utf8);
    appendUtf8String(line, utf8, converted);
}

// text (terminated) as a JSON string.
void appendTextString(JsonLine *line, const char *text) {
    appendText(line, text, std::strlen(text));
}

template <std::size_t Size>
void appendTextMember(JsonLine *line, const char (&name)[Size], const char *text) {
    append(line, name);
    appendTextString(line, text);
}

bool isNumericBaud(const char *baud) {
    std::size_t length = std::strlen(baud);
    if (length == 0 || length > MAX_NUMERIC_BAUD_DIGITS)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (!isAsciiDigit(baud[i]))
            return false;
    }
    return true;
}

// The flags as a JSON array.
void appendFlagsArray(JsonLine *line, const char *flags) {
    append(line, "[");
    // Flags are plain text nearly always: told once for all of them.
    bool plain = isPlainJson(flags, std::strlen(flags));
    std::string_view flag;
    bool first = true;
    while (nextFlag(&flags, &flag)) {
        if (!first)
            appendBytes(line, ",", 1);
        first = false;
        if (!plain) {
            appendText(line, flag.data(), flag.size());
            continue;
        }
        appendBytes(line, "\"", 1);
        appendBytes(line, flag.data(), flag.size());
        appendBytes(line, "\"", 1);
    }
    append(line, "]");
}

// The baud: a number when it is all digits and fewer than ten of them.
void appendBaud(JsonLine *line, const char *baud) {
    if (isNumericBaud(baud))
        appendNumber(line, leadingDecimal(baud));
    else
        appendTextString(line, baud);
}

void appendFlags(JsonLine *line, const char *flags) {
    append(line, ",\"flags\":");
    appendFlagsArray(line, flags);
}

void appendInternet(JsonLine *line, const NodelistEntry &entry) {
    InternetWalk walk;
    startEntryInternetWalk(&walk, entry, false);
    InternetAddress address;
    append(line, ",\"internet\":[");
    for (bool first = true; nextInternetAddress(&walk, &address); first = false) {
        if (!first)
            append(line, ",");
        append(line, "{\"protocol\":\"");
        appendString(line, address.protocol);
        append(line, "\",\"host\":");
        appendText(line, address.host.data(), address.host.size());
        append(line, ",\"port\":");
        appendNumber(line, address.port);
        append(line, "}");
    }
    append(line, "]");
}

// A point's number and its boss's address.
void appendPointMembers(JsonLine *line, const JsonEntry &json) {
    append(line, ",\"point\":");
    appendNumber(line, json.point);
    char boss[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    TextBuilder address = textBuilderOf(boss);
    appendAddress(&address, json.zone, json.net, json.node, json.domain);
    append(line, ",\"boss\":");
    appendText(line, address.text, address.used);
}

// The members of an entry's object, from its address on.
void appendEntryMembers(JsonLine *line, const JsonEntry &json) {
    const NodelistEntry &entry = *json.entry;
    char address[ADDRESS_TEXT_SIZE + 2];
    TextBuilder quoted = textBuilderOf(address);
    appendBytes(&quoted, "\"", 1);
    appendPointAddress(&quoted, json.zone, json.net, json.node, json.point);
    appendBytes(&quoted, "\"", 1);
    append(line, "\"address\":");
    appendBytes(line, quoted.text, quoted.used);
    append(line, ",\"zone\":");
    appendNumber(line, json.zone);
    append(line, ",\"net\":");
    appendNumber(line, json.net);
    append(line, ",\"node\":");
    appendNumber(line, json.node);
    if (json.point)
        appendPointMembers(line, json);
    appendTextMember(line, ",\"domain\":", json.domain);
    appendTextMember(line, ",\"kind\":", nodeKindName(entry.kind));
    appendTextMember(line, ",\"name\":", entry.name);
    appendTextMember(line, ",\"location\":", entry.location);
    appendTextMember(line, ",\"sysop\":", entry.sysop);
    appendTextMember(line, ",\"phone\":", entry.phone);
    append(line, ",\"baud\":");
    appendBaud(line, entry.baud);
    appendFlags(line, entry.flags);
    appendInternet(line, entry);
    if (json.withCountry) {
        if (json.country)
            appendTextMember(line, ",\"country\":", json.country);
        else
            append(line, ",\"country\":null");
    }
}

// ",\"name\":" (no comma before the first member of an object).
void appendMemberName(JsonLine *line, bool *first, const char *name) {
    if (!*first)
        append(line, ",");
    *first = false;
    append(line, "\"");
    appendString(line, name);
    append(line, "\":");
}

// The fields of now that differ from then, with then's values.
void appendOldValues(JsonLine *line, const NodelistEntry &now, const NodelistEntry &then) {
    bool first = true;
    if (now.kind != then.kind) {
        appendMemberName(line, &first, "kind");
        appendTextString(line, nodeKindName(then.kind));
    }
    const struct {
        const char *name;
        const char *now, *then;
    } texts[] = {{"name", now.name, then.name},
                 {"location", now.location, then.location},
                 {"sysop", now.sysop, then.sysop},
                 {"phone", now.phone, then.phone}};
    for (const auto &text : texts) {
        if (std::strcmp(text.now, text.then) != 0) {
            appendMemberName(line, &first, text.name);
            appendTextString(line, text.then);
        }
    }
    if (std::strcmp(now.baud, then.baud) != 0) {
        appendMemberName(line, &first, "baud");
        appendBaud(line, then.baud);
    }
    if (std::strcmp(now.flags, then.flags) != 0) {
        appendMemberName(line, &first, "flags");
        appendFlagsArray(line, then.flags);
    }
}

} // namespace

void writeJsonRecord(FILE *out, const JsonMember *members, std::size_t count,
                     const JsonEntry *entry, const JsonEntry *was) {
    JsonLine line;
    line.out = out;
    line.used = 0;
    append(&line, "{");
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        appendMemberName(&line, &first, members[i].name);
        if (members[i].text)
            appendTextString(&line, members[i].text);
        else
            appendNumber(&line, members[i].number);
    }
    if (entry) {
        appendMemberName(&line, &first, "entry");
        append(&line, "{");
        appendEntryMembers(&line, *entry);
        append(&line, "}");
        if (was) {
            append(&line, ",\"was\":{");
            appendOldValues(&line, *entry->entry, *was->entry);
            append(&line, "}");
        }
    }
    append(&line, "}\n");
    flushLine(&line);
}

void writeJsonEntry(FILE *out, const JsonEntry &json) {
    JsonLine line;
    line.out = out;
    line.used = 0;
    append(&line, "{");
    appendEntryMembers(&line, json);
    append(&line, "}\n");
    flushLine(&line);
}

void writeJsonChange(FILE *out, const char *list, const char *change, const JsonEntry &json,
                     const JsonEntry *was) {
    JsonLine line;
    line.out = out;
    line.used = 0;
    appendTextMember(&line, "{\"list\":", list);
    appendTextMember(&line, ",\"change\":", change);
    append(&line, ",");
    appendEntryMembers(&line, json);
    if (was) {
        append(&line, ",\"was\":{");
        appendEntryMembers(&line, *was);
        append(&line, "}");
    }
    append(&line, "}\n");
    flushLine(&line);
}
