/*
 * Formats notices and either reports them at once or gathers them in one buffer, back to back,
 * until the caller releases or drops them. The line end is the only mark between held notices, so
 * each format has to end with one.
 */
#include "notice_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "failure_report.h"
#include "growing_array.h"

namespace {

enum {
    NOTICE_SIZE = 2048, // longer than any line said: an address as written and a flag
    FIRST_TEXT = 4096,
};

// Keeps length characters of line after those held; false when memory
// runs out.
bool holdLine(NoticeLines *notices, const char *line, std::size_t length) {
    if (!roomForItems(&notices->text, notices->used, length, &notices->capacity, FIRST_TEXT))
        return false;
    std::memcpy(notices->text + notices->used, line, length);
    notices->used += length;
    return true;
}

} // namespace

void sayNotice(NoticeLines *notices, const char *format, ...) {
    char line[NOTICE_SIZE];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    std::size_t kept = static_cast<std::size_t>(length);
    if (kept >= sizeof line) {
        // Cut, it still ends its line.
        kept = sizeof line - 1;
        // For a notice of 3000 characters, kept becomes 2047: the line end goes to index 2046,
        // before the null character that vsnprintf put at 2047.
        line[kept - 1] = '\n';
    }
    if (!notices->holding || !holdLine(notices, line, kept))
        reportLine("%s", line);
}

void releaseNotices(NoticeLines *notices) {
    for (std::size_t at = 0; at < notices->used;) {
        const char *start = notices->text + at;
        const void *end = std::memchr(start, '\n', notices->used - at);
        std::size_t length =
            end ? static_cast<std::size_t>(static_cast<const char *>(end) - start) + 1
                : notices->used - at;
        // The held text has no null characters between lines, so the precision is what stops the
        // output at this line's end.
        reportLine("%.*s", static_cast<int>(length), start);
        at += length;
    }
    dropNotices(notices);
}

// Leaves an empty buffer, so dropping again after a release does nothing, and new notices can
// still be held.
void dropNotices(NoticeLines *notices) {
    std::free(notices->text);
    notices->text = nullptr;
    notices->used = notices->capacity = 0;
}
