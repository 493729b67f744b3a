#include "status_line.h"

#include <cstring>

#include "kelvra.h"
#include "terminal_output.h"

namespace {

struct StatusLine {
    bool started;
    Console console;
};

StatusLine status;

} // namespace

bool displayShown() {
    return NOISYMODE && errorIsTerminal() && !inBackground();
}

void startStatusLine() {
    if (status.started)
        return;
    status.started = true;
    if (displayShown())
        openConsole(&status.console);
}

void statusText(const char *text) {
    if (displayShown())
        std::fputs(text, errorStream());
}

void statusNodelistName(const char *displayName) {
    if (displayShown())
        std::fprintf(errorStream(), " >>> %s <<<", displayName);
}

void statusHunt(const char *keyword, int32_t number) {
    if (displayShown())
        std::fprintf(errorStream(), "  Hunting for %s %d: ", keyword, number);
}

void statusMark(const char *mark, ConsolePosition *position) {
    if (!displayShown())
        return;
    std::fputs(mark, errorStream());
    blankAfter(&status.console, std::strlen(mark), position);
}

void rememberStatusPosition(ConsolePosition *position) {
    *position = ConsolePosition{};
    if (displayShown())
        rememberCursor(&status.console, position);
}

void showInPlace(const char *chars, std::size_t count, ConsolePosition *position) {
    if (displayShown())
        writeAtPosition(&status.console, chars, count, position);
}
