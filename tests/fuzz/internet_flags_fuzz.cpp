// The Internet flag decoder over any flags field and system name, and the
// JSON line of any nodelist line: always valid UTF-8 that parses back.
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "entry_json.h"
#include "fuzz_support.h"
#include "internet_flags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t split = text.find('\n');
    std::string flags = text.substr(0, split);
    std::string name = split == std::string::npos ? "" : text.substr(split + 1);
    flags = flags.c_str(); // up to a NUL, as a field is
    name = name.c_str();
    // Every address lies inside the flags or the system name, never in a
    // last flag that the line's limit cut, and has a port; only a host not
    // known is empty.
    for (int walkKind = 0; walkKind < 4; ++walkKind) {
        bool withUnknown = walkKind & 1, cut = walkKind & 2;
        InternetWalk walk;
        startInternetWalk(&walk, flags.c_str(), name.c_str(), withUnknown, cut);
        const char *flagsEnd =
            walk.cutFlag.empty() ? flags.c_str() + flags.size() : walk.cutFlag.data();
        InternetAddress address;
        while (nextInternetAddress(&walk, &address)) {
            bool inFlags = address.host.data() >= flags.c_str() &&
                           address.host.data() + address.host.size() <= flagsEnd;
            bool inName = address.host.data() >= name.c_str() &&
                          address.host.data() + address.host.size() <= name.c_str() + name.size();
            if (address.port < 1 || address.port > 65535 ||
                (address.host.empty() != (address.source == HOST_NOT_KNOWN)) ||
                (!address.host.empty() && !inFlags && !inName) ||
                (address.source == HOST_NOT_KNOWN && !withUnknown))
                __builtin_trap();
        }
    }
    char phone[IPV4_TEXT_SIZE];
    if (phoneFieldAddress(name.c_str(), phone) && std::strlen(phone) < 7)
        __builtin_trap();
    static FILE *sink = std::tmpfile();
    std::rewind(sink);
    static NodelistEntry entry;
    splitEntry(text.c_str(), &entry);
    JsonEntry json = {1, 2, 3, "fidonet", &entry, true, name.c_str()};
    writeJsonEntry(sink, json);
    long length = std::ftell(sink);
    std::string line(static_cast<std::size_t>(length), '\0');
    std::rewind(sink);
    if (std::fread(line.data(), 1, line.size(), sink) != line.size())
        __builtin_trap();
    if (!nlohmann::json::accept(line))
        __builtin_trap();
    return 0;
}
