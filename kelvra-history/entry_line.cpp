/*
 * Splits a stored line into its fields and reduces a split entry to a bit mask. Neither function
 * keeps state between calls.
 */
#include "entry_line.h"

#include <cstring>

#include "history_store.h"
#include "internet_flags.h"
#include "text_scan.h"

// One character past the entry's work is kept, so that the split can tell
// a field that the work cuts.
void splitLineText(const char *text, std::size_t length, NodelistEntry *entry) {
    char line[ENTRY_WORK_SIZE + 1];
    // At most ENTRY_WORK_SIZE characters are copied, since the last byte of the array is kept for
    // the terminator.
    std::size_t kept = length < sizeof line - 1 ? length : sizeof line - 1;
    std::memcpy(line, text, kept);
    line[kept] = '\0';
    splitEntry(line, entry);
}

int32_t entryMarks(const NodelistEntry &entry) {
    int32_t marks = 0;
    const char *cursor = entry.flags;
    std::string_view flag, value;
    while (nextFlag(&cursor, &flag)) {
        if (isFlagNamed(flag, "IBN", 3, &value))
            marks |= MARK_IBN;
        else if (isFlagNamed(flag, "ITN", 3, &value))
            marks |= MARK_ITN;
        else if (isFlagNamed(flag, "IFC", 3, &value))
            marks |= MARK_IFC;
    }
    InternetWalk walk;
    startEntryInternetWalk(&walk, entry, false);
    InternetAddress address;
    // One address is enough for the bit, so the walk is left after its first answer.
    if (nextInternetAddress(&walk, &address))
        marks |= MARK_INTERNET;
    return marks;
}
