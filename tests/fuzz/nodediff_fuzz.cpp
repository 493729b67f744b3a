// A nodediff applied to a list, both any bytes: the engine never runs past
// either, and a list it makes is in the distributed form, every line ended
// by CR LF and the text by one 0x1A.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "nodediff.h"

namespace {

bool collect(void *context, const char *bytes, std::size_t length) {
    static_cast<std::string *>(context)->append(bytes, length);
    return true;
}

TextInput listText, diffText;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    std::size_t split = input.find('\x00');
    if (split == std::string::npos)
        return 0;
    static std::string listPath, diffPath;
    listPath = inputPath() + ".list";
    diffPath = inputPath() + ".diff";
    for (const auto &file : {std::make_pair(listPath, input.substr(0, split)),
                             std::make_pair(diffPath, input.substr(split + 1))}) {
        FILE *out = std::fopen(file.first.c_str(), "wb");
        std::fwrite(file.second.data(), 1, file.second.size(), out);
        std::fclose(out);
    }
    if (openTextInput(&listText, listPath.c_str()) != TEXT_OPENED ||
        openTextInput(&diffText, diffPath.c_str()) != TEXT_OPENED)
        __builtin_trap();
    std::string made;
    DiffOutput output = {collect, &made};
    static DiffResult result;
    static DiffChanges changes;
    changes.keepLines = data[0] & 1;
    bool applied = applyNodediff(&listText, &diffText, output, &result, &changes);
    countChanges(&changes);
    freeDiffChanges(&changes);
    closeTextInput(&listText);
    closeTextInput(&diffText);
    std::remove(listPath.c_str());
    std::remove(diffPath.c_str());
    if (!applied)
        return 0;
    if (result.lines <= 0 || made.empty() || made.back() != '\x1a' ||
        (made.size() > 1 && made.compare(made.size() - 3, 2, "\r\n") != 0))
        __builtin_trap();
    return 0;
}
