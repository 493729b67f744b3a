#include "console.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include "write_all.h"

namespace {

enum { CONTROL_SIZE = 32 };

struct Terminal {
    bool probed;
    int descriptor; // -1: no terminal to write to
    char saveCursor[CONTROL_SIZE];
    char restoreCursor[CONTROL_SIZE];
};

Terminal terminal = {false, -1, "", ""};

// Copies a terminfo string without its "$<...>" padding.
void copyControl(char (&target)[CONTROL_SIZE], const char *capability, const char *fallback) {
    // terminfo answers (char *)-1 for a name that is no string capability.
    bool usable = capability && reinterpret_cast<intptr_t>(capability) != -1;
    const char *source = usable ? capability : fallback;
    std::size_t used = 0;
    for (const char *p = source; *p && used + 1 < CONTROL_SIZE; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char *close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        target[used++] = *p;
    }
    target[used] = '\0';
}

bool lookUpControls(const char *name, int descriptor) {
    int status = 0;
    if (setupterm(name, descriptor, &status) != OK)
        return false;
    copyControl(terminal.saveCursor, tigetstr("sc"), "\0337");
    copyControl(terminal.restoreCursor, tigetstr("rc"), "\0338");
    return true;
}

const Terminal &openTerminal() {
    if (terminal.probed)
        return terminal;
    terminal.probed = true;
    const char *name = std::getenv("TERM");
    if (!name || !*name || std::strcmp(name, "dumb") == 0)
        return terminal;
    int descriptor = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return terminal;
    if (lookUpControls(name, descriptor))
        terminal.descriptor = descriptor;
    else
        close(descriptor);
    return terminal;
}

} // namespace

void readCursorPosition(ConsolePosition *position) {
    const Terminal &tty = openTerminal();
    position->remembered = tty.descriptor >= 0;
    if (position->remembered)
        writeAll(tty.descriptor, tty.saveCursor, std::strlen(tty.saveCursor));
}

void writeCharsAt(const char *chars, std::size_t count, const ConsolePosition *position) {
    const Terminal &tty = terminal;
    if (!position->remembered || tty.descriptor < 0)
        return;
    char sequence[2 * CONTROL_SIZE + 64];
    std::size_t restoreLength = std::strlen(tty.restoreCursor);
    if (count > sizeof sequence - 2 * restoreLength)
        count = sizeof sequence - 2 * restoreLength;
    std::memcpy(sequence, tty.restoreCursor, restoreLength);
    std::memcpy(sequence + restoreLength, chars, count);
    std::memcpy(sequence + restoreLength + count, tty.restoreCursor, restoreLength);
    writeAll(tty.descriptor, sequence, 2 * restoreLength + count);
}
