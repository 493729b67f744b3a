// The pointlist reader over any file: every point it hands out has a
// number above 0 and a point's kind, and each comes from a line of its own.
#include "fuzz_support.h"
#include "pointlist.h"

namespace {

Pointlist list;
PointEntry point;

bool isPointKind(NodeKind kind) {
    return kind == NODE_POINT || kind == NODE_PRIVATE || kind == NODE_HOLD || kind == NODE_DOWN;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const char *path = inputFile(data, size);
    QuietStreams quiet;
    if (!openPointlist(&list, path))
        return 0; // a packed file that holds nothing
    int64_t lastLine = 0;
    while (nextPoint(&list, &point)) {
        if (point.point <= 0 || !isPointKind(point.entry.kind) || list.lineNumber <= lastLine)
            __builtin_trap();
        lastLine = list.lineNumber;
    }
    closePointlist(&list);
    return 0;
}
