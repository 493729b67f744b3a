// A nodediff applied to a list, both any bytes: the engine never runs past
// either, a list it makes is in the distributed form, every line ended by
// CR LF and the text by one 0x1A, and its changes, counted as the walk
// finds them, are the ones that the walks writing them out write.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "change_report.h"
#include "change_tally.h"
#include "fuzz_support.h"
#include "nodediff.h"

namespace {

// Splits the input into a list and a diff, applies one to the other and checks the result three
// ways: the form of the text made, a repeat walk succeeding like the first, and the changes
// written matching the changes counted. The first walk collects the new text and fills the tally;
// later walks drop the text and serve just their observer. The tally must outlive the report
// walks, which read from it.
bool collect(void *context, const char *bytes, std::size_t length) {
    static_cast<std::string *>(context)->append(bytes, length);
    return true;
}

bool drop(void *, const char *, std::size_t) {
    return true;
}

struct Written {
    int64_t added, changed, removed;
};

// An earlier text must come with a changed entry and must be absent for an added or removed one;
// any other pairing traps.
void count(void *context, const char *kind, int32_t, int32_t, int32_t, const char *,
           const char *was) {
    Written *written = static_cast<Written *>(context);
    if (std::strcmp(kind, "added") == 0 && !was)
        ++written->added;
    else if (std::strcmp(kind, "changed") == 0 && was)
        ++written->changed;
    else if (std::strcmp(kind, "removed") == 0 && !was)
        ++written->removed;
    else
        __builtin_trap();
}

TextInput listText, diffText;
std::string listPath, diffPath;

// Opens both files afresh, so each walk starts at their first byte, and closes them whether or not
// the diff applied.
bool walk(const DiffOutput &output, DiffResult *result, const ChangeObserver *observer) {
    if (openTextInput(&listText, listPath.c_str()) != TEXT_OPENED ||
        openTextInput(&diffText, diffPath.c_str()) != TEXT_OPENED)
        __builtin_trap();
    bool applied = applyNodediff(&listText, &diffText, output, result, observer);
    closeTextInput(&listText);
    closeTextInput(&diffText);
    return applied;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    // The first zero byte divides the input, so the list never holds one, while the diff may hold
    // more.
    std::size_t split = input.find('\x00');
    if (split == std::string::npos)
        return 0;
    listPath = inputPath() + ".list";
    diffPath = inputPath() + ".diff";
    for (const auto &file : {std::make_pair(listPath, input.substr(0, split)),
                             std::make_pair(diffPath, input.substr(split + 1))}) {
        FILE *out = std::fopen(file.first.c_str(), "wb");
        std::fwrite(file.second.data(), 1, file.second.size(), out);
        std::fclose(out);
    }
    std::string made;
    static DiffResult result;
    static ChangeTally tally;
    startTally(&tally, true);
    const ChangeObserver observer = tallyObserver(&tally);
    bool applied = walk(DiffOutput{collect, &made}, &result, &observer);
    // For a text of "a", CR, LF, 0x1A the size is 4, so the two bytes compared start at index 1.
    if (applied && (result.lines <= 0 || made.empty() || made.back() != '\x1a' ||
                    (made.size() > 1 && made.compare(made.size() - 3, 2, "\r\n") != 0)))
        __builtin_trap();
    if (applied && tallyNeedsSecondWalk(&tally) &&
        !walk(DiffOutput{drop, nullptr}, &result, &observer))
        __builtin_trap(); // the same inputs walk the same way
    // A failed tally has no counts to hold the reports to.
    if (applied && !tally.failed) {
        ChangeCounts counts = tallyCounts(tally);
        Written written = {0, 0, 0};
        // One walk reports the added side and another the rest; both add to the same totals,
        // compared after the loop.
        for (bool added : {true, false}) {
            static ChangeReport report;
            startReport(&report, &tally, added, ChangeWriter{count, &written});
            const ChangeObserver writing = reportObserver(&report);
            walk(DiffOutput{drop, nullptr}, &result, &writing);
            if (!finishReport(&report))
                __builtin_trap();
        }
        if (written.added != counts.added || written.changed != counts.changed ||
            written.removed != counts.removed)
            __builtin_trap();
    }
    freeTally(&tally);
    std::remove(listPath.c_str());
    std::remove(diffPath.c_str());
    return 0;
}
