// The lines that say what the node lines leave out (a system, a host, a
// flag, a network): written to standard error as they come, or held until
// the -o file is written, so that under -q a run that changes nothing on
// the disk writes nothing at all and cron has nothing to mail.
#ifndef KELVRA_BINKD_NOTICE_LINES_H
#define KELVRA_BINKD_NOTICE_LINES_H

#include <cstddef>

struct NoticeLines {
    bool holding; // held until released
    char *text;   // the lines held, each with its line end
    std::size_t used, capacity;
};

// Says the line that format makes (its line end included), or holds it.
// A line that memory cannot hold is written at once.
void sayNotice(NoticeLines *notices, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Writes the lines held, in their order, and gives back their memory.
void releaseNotices(NoticeLines *notices);

// Gives back the lines held, unwritten.
void dropNotices(NoticeLines *notices);

#endif
