/*
 * Builds the wording of one nodelist change in a TextBuilder and writes it out in a single call.
 * writeChangeWords lays down the padded kind and the address, then appendChangeText chooses the
 * rest by its was pointer: null gives name, location and sysop, otherwise the two entries are
 * compared field by field. Fields that compare equal leave no text, so two equal entries add
 * nothing after the address.
 */
#include "change_words.h"

#include <cstring>

#include "entry_labels.h"
#include "node_address.h"
#include "text_builder.h"

namespace {

const char *statusOf(const NodelistEntry &entry) {
    return entry.kind == NODE_OTHER ? kOrdinaryStatus : nodeKindName(entry.kind);
}

// "; Label NOW (was THEN)" for a field that differs.
void appendDifference(TextBuilder *line, bool *first, const char *label, const char *now,
                      const char *then) {
    if (std::strcmp(now, then) == 0)
        return;
    // The calls for one entry share first, and the first field that differs clears it: with only
    // phone and flags changed, the phone goes out bare and the flags follow "; ".
    if (!*first)
        appendBytes(line, "; ", 2);
    *first = false;
    appendText(line, label);
    appendBytes(line, " ", 1);
    appendText(line, now);
    appendBytes(line, " (was ", 6);
    appendText(line, then);
    appendBytes(line, ")", 1);
}

void appendDifferences(TextBuilder *line, const NodelistEntry &now, const NodelistEntry &then) {
    bool first = true;
    appendDifference(line, &first, kStatusLabel, statusOf(now), statusOf(then));
    appendDifference(line, &first, kNameLabel, now.name, then.name);
    appendDifference(line, &first, kLocationLabel, now.location, then.location);
    appendDifference(line, &first, kSysopLabel, now.sysop, then.sysop);
    appendDifference(line, &first, kPhoneLabel, now.phone, then.phone);
    appendDifference(line, &first, kBaudLabel, now.baud, then.baud);
    appendDifference(line, &first, kFlagsLabel, now.flags, then.flags);
}

} // namespace

void appendChangeText(TextBuilder *line, const NodelistEntry &entry, const NodelistEntry *was) {
    if (was) {
        appendDifferences(line, entry, *was);
        return;
    }
    appendText(line, entry.name);
    appendBytes(line, ", ", 2);
    appendText(line, entry.location);
    appendBytes(line, ", ", 2);
    appendText(line, entry.sysop);
}

void writeChangeWords(FILE *out, const char *kind, int32_t zone, int32_t net, int32_t node,
                      const char *domain, const NodelistEntry &entry, const NodelistEntry *was) {
    // Static, so each call builds its line in the same 8192 bytes: calls must not overlap.
    static char text[CHANGE_WORDS_LINE_SIZE];
    TextBuilder line = textBuilderOf(text);
    appendPadded(&line, kind, CHANGE_KIND_WIDTH);
    appendBytes(&line, " ", 1);
    appendAddress(&line, zone, net, node, domain);
    appendBytes(&line, "  ", 2);
    appendChangeText(&line, entry, was);
    appendBytes(&line, "\n", 1);
    std::fwrite(line.text, 1, line.used, out);
}
