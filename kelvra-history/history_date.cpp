#include "history_date.h"

#include <cstring>

#include "nodelist_header.h"
#include "text_scan.h"

namespace {

// The number of count digits at text, or -1 when any is none.
int32_t digitsAt(const char *text, int count) {
    int32_t value = 0;
    for (int i = 0; i < count; ++i) {
        if (!isAsciiDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

int32_t parseDate(const char *text) {
    // Each character is looked at only once those before it were right.
    int32_t year = digitsAt(text, 4);
    if (year < 1 || text[4] != '-')
        return -1;
    int32_t month = digitsAt(text + 5, 2);
    if (month < 1 || month > 12 || text[7] != '-')
        return -1;
    int32_t day = digitsAt(text + 8, 2);
    if (day < 1 || day > nodelist_header_detail::daysInMonth(month, year) || text[10] != '\0')
        return -1;
    return year * 10000 + month * 100 + day;
}

void formatDate(int32_t date, char (&text)[DATE_TEXT_SIZE]) {
    // Each digit from its place, so that any number gives ten characters.
    uint32_t value = static_cast<uint32_t>(date) % 100000000u;
    const char kForm[] = "0000-00-00";
    std::memcpy(text, kForm, sizeof kForm);
    for (int at = 9; at >= 0; --at) {
        if (text[at] == '-')
            continue;
        text[at] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}
