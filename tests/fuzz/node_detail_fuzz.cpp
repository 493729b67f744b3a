// The node lookup's line record and its report.
#include <cstring>
#include <initializer_list>
#include <string>

#include "fuzz_support.h"
#include "lookup_settings.h"
#include "node_detail.h"

// Parses one line twice, first into the detail record, whose text fields must hold no newline,
// then into a nodelist entry for the report. The report's output is discarded; that part checks
// just that printing survives the entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string line(reinterpret_cast<const char *>(data), size);
    const NodeDetail &detail = parseNodeDetail(line.c_str());
    for (const char *field : {detail.node, detail.name, detail.location, detail.sysop, detail.phone,
                              detail.baud, detail.flags}) {
        if (std::strchr(field, '\n'))
            __builtin_trap();
    }
    QuietStreams quiet;
    // Defaults keep one input's result independent of earlier ones.
    lookupSettings = LookupSettings{};
    static NodelistEntry entry;
    splitEntry(line.c_str(), &entry);
    printNodeDetail(1, 2, 3, nullptr, entry);
    return 0;
}
