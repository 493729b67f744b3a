// The dates of the store: a list's date as its first line names it, kept
// as the number YYYYMMDD (20230407) and written as YYYY-MM-DD.
#ifndef KELVRA_HISTORY_HISTORY_DATE_H
#define KELVRA_HISTORY_HISTORY_DATE_H

#include <cstdint>

enum { DATE_TEXT_SIZE = 11 }; // "2023-04-07" and its terminator

// The date of text written as YYYY-MM-DD (a day that exists, the year from
// 1 on), or -1 for any other text.
int32_t parseDate(const char *text);

// Writes date (YYYYMMDD) as YYYY-MM-DD.
void formatDate(int32_t date, char (&text)[DATE_TEXT_SIZE]);

#endif
