#include "node_line.h"

#include <cstring>

#include "kelvra.h"
#include "node_fields.h"
#include "text_scan.h"

namespace {

enum { MAIL_ONLY_WORK_SIZE = 32 }; // the flags field and room to split it

NodeLine record;

} // namespace

NodeKind keywordKind(const char *token) {
    if (equalsIgnoringCase(token, "Hub"))
        return NODE_HUB;
    if (equalsIgnoringCase(token, "Down"))
        return NODE_DOWN;
    if (equalsIgnoringCase(token, "Pvt"))
        return NODE_PRIVATE;
    return NODE_OTHER;
}

NodeLine &parseNodeLine(const char *line) {
    char work[NODE_WORK_SIZE];
    NodeFields fields;
    splitNodeFields(line, work, &fields);
    record.kind = fields.keyword ? keywordKind(fields.keyword) : NODE_OTHER;
    storeNodeFields(record, fields);
    return record;
}

int hasMailOnlyFlag(const NodeLine &line) {
    if (!line.flags[0])
        return 0;
    char work[MAIL_ONLY_WORK_SIZE];
    setField(work, line.flags);
    char *cursor = work;
    while (const char *flag = nextToken(&cursor, ",")) {
        if (equalsIgnoringCase(flag, "MO"))
            return 1;
    }
    return 0;
}
