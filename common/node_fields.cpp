/*
 * Cuts a nodelist line into fields inside the caller's work buffer, so the field pointers are good
 * only as long as that buffer is.
 */
#include "node_fields.h"

#include "kelvra.h"
#include "text_scan.h"

namespace {

const char kFieldDelimiters[] = ",\n";
const char kLineEnd[] = "\n";

} // namespace

void splitNodeFields(const char *line, char (&work)[NODE_WORK_SIZE], NodeFields *fields) {
    *fields = NodeFields{};
    setField(work, line);
    char *cursor = work;
    char *first = nextToken(&cursor, kFieldDelimiters);
    if (!first)
        return;
    if (STRISNUMERIC(first)) {
        fields->number = first;
    } else {
        fields->keyword = first;
        fields->number = nextToken(&cursor, kFieldDelimiters);
    }
    char **texts[] = {&fields->name, &fields->location, &fields->sysop, &fields->phone,
                      &fields->baud};
    for (char **text : texts) {
        // Testing number here also ends the split for a line that holds only a keyword.
        if (!fields->number || !(*text = nextToken(&cursor, kFieldDelimiters)))
            return;
    }
    fields->flags = nextToken(&cursor, kLineEnd);
}
