/*
 * Writes progress texts to standard error and places numbers through one Console that the
 * functions here share. Each writer first asks displayShown and does nothing when it is false.
 * startStatusLine comes first, as it opens the Console the position functions work on.
 */
#include "status_line.h"

#include <cstring>

#include "kelvra.h"
#include "terminal_output.h"

namespace {

struct StatusLine {
    bool started;
    bool cut; // texts are cut at the row's end
    Console console;
};

StatusLine status;

// Writes text, cut at the row's end when the status line is.
void writeStatus(const char *text) {
    std::size_t length = std::strlen(text);
    if (status.cut) {
        // Asked anew for each piece, since the piece before it has used up part of the row.
        std::size_t fits = roomInRow(&status.console);
        length = length < fits ? length : fits;
    }
    std::fwrite(text, 1, length, errorStream());
}

} // namespace

bool displayShown() {
    return NOISYMODE && errorIsTerminal() && !inBackground();
}

void startStatusLine() {
    if (status.started)
        return;
    // Set even when the display is not shown, so a second call does nothing in either case.
    status.started = true;
    if (displayShown())
        openConsole(&status.console);
}

void statusText(const char *text) {
    if (displayShown())
        writeStatus(text);
}

void cutStatusAtRowEnd() {
    status.cut = true;
}

void statusNodelistName(const char *displayName) {
    if (!displayShown())
        return;
    writeStatus(" >>> ");
    writeStatus(displayName);
    writeStatus(" <<<");
}

void statusHunt(const char *keyword, int32_t number) {
    if (displayShown())
        std::fprintf(errorStream(), "  Hunting for %s %d: ", keyword, number);
}

void statusMark(const char *mark, ConsolePosition *position) {
    if (!displayShown())
        return;
    std::fputs(mark, errorStream());
    // The mark's length tells how many columns are already covered: 4 for "Fnd!".
    blankAfter(&status.console, std::strlen(mark), position);
}

void rememberStatusPosition(ConsolePosition *position) {
    *position = ConsolePosition{};
    // The position is cleared before this test, so the caller holds a defined value even without a
    // display.
    if (displayShown())
        rememberCursor(&status.console, position);
}

void showInPlace(const char *chars, std::size_t count, ConsolePosition *position) {
    if (displayShown())
        writeAtPosition(&status.console, chars, count, position);
}
