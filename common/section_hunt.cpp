/*
 * Hunts forward for a section line with a given number and leaves it in BUF. It does not rewind,
 * so each hunt starts where the last read ended.
 */
#include "section_hunt.h"

#include <cstdio>

#include "console.h"
#include "kelvra.h"
#include "nodelist_lines.h"

namespace {

void showNumber(int32_t number, const ConsolePosition *position) {
    char shown[20];
    // Padding to four places wipes out a longer number shown before: "12  " covers "5020".
    int length = std::snprintf(shown, sizeof shown, "%-4d", number);
    writeCharsAt(shown, static_cast<std::size_t>(length), position);
}

} // namespace

int huntSection(const char *keyword, int32_t number, TextInput *stream, const char *stopKeyword) {
    bool stop = false;
    ConsolePosition position = {false};
    if (NOISYMODE) {
        std::fprintf(stderr, "  Hunting for %s %d: ", keyword, number);
        readCursorPosition(&position);
    }
    // Only lines that begin like keyword or stopKeyword need reading whole.
    const char firsts[2] = {keyword[0], stopKeyword ? stopKeyword[0] : keyword[0]};
    do {
        skipTextLines(stream, sizeof BUF, firsts, sizeof firsts);
        // In a do-while, continue goes to the condition below, so a read that fails at the end of
        // the stream still ends the loop.
        if (!readTextLine(stream, BUF, sizeof BUF) || isCommentLine(BUF))
            continue;
        if (beginsWithKeyword(BUF, keyword)) {
            int32_t found = GETNUMBER(BUF);
            if (NOISYMODE)
                showNumber(found, &position);
            if (found == number) {
                if (NOISYMODE)
                    std::fputs("Fnd!", stderr);
                return 1;
            }
        } else if (stopKeyword && beginsWithKeyword(BUF, stopKeyword)) {
            // The stop line has been consumed by now, and a later hunt on this stream begins after
            // it.
            stop = true;
        }
    } while (!textInputAtEnd(stream) && !stop);
    if (NOISYMODE)
        std::fputs("NtFnd", stderr);
    return 0;
}
