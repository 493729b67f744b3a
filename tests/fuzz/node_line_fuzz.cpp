// The net lister's line record with its exclusion and translation.
#include <cstring>
#include <initializer_list>
#include <string>

#include "exclusion.h"
#include "list_settings.h"
#include "node_line.h"
#include "translation.h"

// Takes exclusion options from the first byte and a nodelist line from the rest, then parses the
// line with two parsers that must agree on kind and name. The entry goes on to the exclusion test,
// the record to translation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    std::string line(reinterpret_cast<const char *>(data + 1), size - 1);
    listSettings = ListSettings{};
    listSettings.excludeDown = data[0] & 1;
    listSettings.excludeHub = data[0] & 2;
    listSettings.excludeMailOnly = data[0] & 4;
    listSettings.excludePrivate = data[0] & 8;
    // Both strings hold six characters, matched by position: 0xb3, the sixth, pairs with the bar.
    listSettings.fromChars = " _,aA\xb3";
    listSettings.toChars = "_ ;Aa|";
    NodeLine &record = parseNodeLine(line.c_str());
    if (record.kind < NODE_OTHER || record.kind > NODE_HOST)
        __builtin_trap();
    for (const char *field : {record.node, record.name, record.location, record.sysop, record.phone,
                              record.baud, record.flags}) {
        if (std::strchr(field, '\n'))
            __builtin_trap();
    }
    // A zero last byte proves the text ends inside its array.
    if (record.node[sizeof record.node - 1] || record.flags[sizeof record.flags - 1])
        __builtin_trap();
    static NodelistEntry entry;
    splitEntry(line.c_str(), &entry);
    if (entry.kind != record.kind || std::strncmp(entry.name, record.name, 21) != 0)
        __builtin_trap();
    isExcluded(entry);
    translateNodeLine(record);
    // Comes last because it rewrites the line's own buffer.
    translateChars(line.data(), listSettings.fromChars, listSettings.toChars);
    return 0;
}
