#include "entry_line.h"

#include <cstring>

#include "history_store.h"
#include "internet_flags.h"
#include "text_scan.h"

namespace {

// True when flag is name, alone or with a value after ":".
bool flagNamed(std::string_view flag, const char *name, std::size_t length) {
    return flag.size() >= length && (flag.size() == length || flag[length] == ':') &&
           beginsWithIgnoringCase(flag.data(), name, length);
}

} // namespace

// One character past the entry's work is kept, so that the split can tell
// a field that the work cuts.
void splitLineText(const char *text, std::size_t length, NodelistEntry *entry) {
    char line[ENTRY_WORK_SIZE + 1];
    std::size_t kept = length < sizeof line - 1 ? length : sizeof line - 1;
    std::memcpy(line, text, kept);
    line[kept] = '\0';
    splitEntry(line, entry);
}

int32_t entryMarks(const NodelistEntry &entry) {
    int32_t marks = 0;
    const char *cursor = entry.flags;
    std::string_view flag;
    while (nextFlag(&cursor, &flag)) {
        if (flagNamed(flag, "IBN", 3))
            marks |= MARK_IBN;
        else if (flagNamed(flag, "ITN", 3))
            marks |= MARK_ITN;
        else if (flagNamed(flag, "IFC", 3))
            marks |= MARK_IFC;
    }
    InternetWalk walk;
    startEntryInternetWalk(&walk, entry, false);
    InternetAddress address;
    if (nextInternetAddress(&walk, &address))
        marks |= MARK_INTERNET;
    return marks;
}
