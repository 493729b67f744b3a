/*
 * Reads a line's second comma-separated field as a number, splitting a copy of it.
 */
#include "kelvra.h"

#include "text_scan.h"

int32_t GETNUMBER(const char *line) {
    char copy[KELVRA_LINE_SIZE];
    setField(copy, line);
    char *cursor = copy;
    if (!nextToken(&cursor, ","))
        return 0;
    const char *second = nextToken(&cursor, ",");
    return second ? leadingDecimal(second) : 0;
}
