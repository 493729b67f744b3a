#include "translation.h"

#include <cstring>
#include <initializer_list>

#include "list_settings.h"

char *translateChars(char *text, const char *from, const char *to) {
    for (char *p = text; *p; ++p) {
        if (const char *found = std::strchr(from, *p))
            *p = to[found - from];
    }
    return text;
}

void translateNodeLine(NodeLine &record) {
    const char *from = listSettings.fromChars;
    const char *to = listSettings.toChars;
    for (char *field : {record.node, record.name, record.location, record.sysop, record.phone,
                        record.baud, record.flags})
        translateChars(field, from, to);
}
