// The hosts of a binkd node line from any nodelist line: only characters
// binkd takes for hosts (never a blank, "#" or line end that would change
// what binkd reads), each host once, the line within binkd's 1024
// characters or refused, and joining the hosts to themselves a no-op.
#include <cstring>
#include <string>

#include "binkd_lines.h"
#include "node_hosts.h"
#include "nodelist_entry.h"

namespace {

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr(".-:[]*;", c) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string line(reinterpret_cast<const char *>(data), size);
    line = line.c_str(); // up to a NUL, as a line is read
    static NodelistEntry entry;
    splitEntry(line.c_str(), &entry);
    static NodeHosts hosts, again;
    if (!makeNodeHosts(entry, &hosts))
        return 0;
    if (hosts.length == 0 || hosts.length > BINKD_LINE_LIMIT ||
        std::strlen(hosts.text) != hosts.length || hosts.text[0] == ';' ||
        hosts.text[hosts.length - 1] == ';' || std::strstr(hosts.text, ";;"))
        __builtin_trap();
    for (std::size_t i = 0; i < hosts.length; ++i) {
        if (!isHostCharacter(hosts.text[i]))
            __builtin_trap();
    }
    again = hosts;
    joinNodeHosts(&again, hosts.text, hosts.length);
    if (again.length != hosts.length || std::memcmp(again.text, hosts.text, hosts.length) != 0)
        __builtin_trap();
    static char text[NODE_LINE_SIZE];
    std::size_t length = 0;
    bool whole = makeNodeLine(text, &length, 2, 5020, 1042, "fidonet", hosts.text, hosts.length,
                              hosts.tooLong);
    if (whole && (length > BINKD_LINE_LIMIT || std::strchr(text, '\n')))
        __builtin_trap();
    return 0;
}
