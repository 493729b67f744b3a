// The first line of a nodelist, its header:
// ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 12345"
// (othernets put their own name before "Nodelist"; the oldest lists have no
// name at all). Its date is English: weekday, month name, day, four-digit
// year; the last number is the CRC-16 of the rest of the file.
#ifndef TEXTSCAN_NODELIST_HEADER_H
#define TEXTSCAN_NODELIST_HEADER_H

#include <cstdint>
#include <cstring>

#include "text_scan.h"

namespace nodelist_header_detail {

inline bool isLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline int32_t daysInMonth(int32_t month, int32_t year) {
    static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The date "Month D, YYYY" at text (month already matched, length letters),
// or -1.
inline int32_t dateAt(const char *text, std::size_t monthLength, int32_t month) {
    const char *p = text + monthLength;
    if (*p++ != ' ')
        return -1;
    int32_t day = 0, digits = 0;
    for (; isAsciiDigit(*p) && digits < 2; ++p, ++digits)
        day = day * 10 + (*p - '0');
    if (digits == 0 || p[0] != ',' || p[1] != ' ')
        return -1;
    p += 2;
    int32_t year = 0;
    for (digits = 0; isAsciiDigit(*p) && digits < 5; ++p, ++digits)
        year = year * 10 + (*p - '0');
    if (digits != 4 || day < 1 || day > daysInMonth(month, year))
        return -1;
    return year * 10000 + month * 100 + day;
}

} // namespace nodelist_header_detail

namespace nodelist_header_detail {

// Where the date of a header line begins (its month's name), its value in
// *date; NULL when it carries none.
inline const char *findDate(const char *line, int32_t *date) {
    static const char *const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    for (const char *at = line; *at && *at != '\n' && *at != '\r'; ++at) {
        if (!isAsciiLetter(*at) || (at > line && isAsciiLetter(at[-1])))
            continue;
        for (int32_t month = 1; month <= 12; ++month) {
            const char *name = kMonths[month - 1];
            std::size_t length = std::strlen(name);
            if (std::strncmp(at, name, length) != 0)
                continue;
            *date = dateAt(at, length, month);
            if (*date >= 0)
                return at;
        }
    }
    return nullptr;
}

} // namespace nodelist_header_detail

// The date of a header line as year * 10000 + month * 100 + day, or -1 when
// it carries none. Only a date that exists counts: February 30 is none, and
// a year has four digits.
inline int32_t nodelistHeaderDate(const char *line) {
    int32_t date = -1;
    return nodelist_header_detail::findDate(line, &date) ? date : -1;
}

// The length of a header line's title, the words before its date's weekday
// that name the network (";A FidoNet Nodelist for "); 0 when it carries no
// date.
inline std::size_t nodelistHeaderTitleLength(const char *line) {
    int32_t date;
    const char *at = nodelist_header_detail::findDate(line, &date);
    if (!at)
        return 0;
    while (at > line && at[-1] == ' ')
        --at;
    if (at > line && at[-1] == ',')
        --at;
    while (at > line && isAsciiLetter(at[-1]))
        --at;
    return static_cast<std::size_t>(at - line);
}

// True when line is a nodelist header: a ";A" comment that carries a date.
inline bool isNodelistHeader(const char *line) {
    return line[0] == ';' && line[1] == 'A' && nodelistHeaderDate(line) >= 0;
}

#endif
