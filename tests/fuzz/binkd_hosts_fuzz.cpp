// The hosts of a binkd node line from any nodelist line: only characters
// binkd takes for hosts (never a blank, "#" or line end that would change
// what binkd reads), each host once, none that names no remote system
// (those are the refused ones), the line within binkd's 1024 characters or
// refused, and joining the hosts to themselves a no-op; "*" only where it
// may be written.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "binkd_lines.h"
#include "internet_flags.h"
#include "node_hosts.h"
#include "nodelist_entry.h"

namespace {

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr(".-:[]*;", c) != nullptr;
}

} // namespace

// Traps unless every host of text (joined by ";") passes check, the port
// of a host:port aside.
template <typename Check> void expectEachHost(const NodeHosts &hosts, Check check) {
    std::string_view text(hosts.text, hosts.length);
    while (!text.empty()) {
        std::string_view host = text.substr(0, text.find(';'));
        text.remove_prefix(std::min(host.size() + 1, text.size()));
        if (!host.empty() && host[0] == '[')
            host = host.substr(1, host.find(']') - 1);
        else if (host.find(':') != std::string_view::npos && host.find(':') == host.rfind(':'))
            host = host.substr(0, host.find(':'));
        if (!check(host))
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string line(reinterpret_cast<const char *>(data), size);
    line = line.c_str(); // up to a NUL, as a line is read
    static NodelistEntry entry;
    splitEntry(line.c_str(), &entry);
    static NodeHosts hosts, again;
    static HostsLeftOut leftOut;
    for (bool anyHost : {true, false}) {
        if (!makeNodeHosts(entry, anyHost, &hosts, &leftOut))
            continue;
        if ((anyHost && hosts.length == 0) || hosts.length > BINKD_LINE_LIMIT ||
            std::strlen(hosts.text) != hosts.length || (hosts.length && hosts.text[0] == ';') ||
            (hosts.length && hosts.text[hosts.length - 1] == ';') || std::strstr(hosts.text, ";;"))
            __builtin_trap();
        for (std::size_t i = 0; i < hosts.length; ++i) {
            if (!isHostCharacter(hosts.text[i]))
                __builtin_trap();
        }
        expectEachHost(hosts, [anyHost](std::string_view host) {
            return host == "*" ? anyHost : namesRemoteSystem(host);
        });
        expectEachHost(leftOut.refused,
                       [](std::string_view host) { return !namesRemoteSystem(host); });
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
    }
    return 0;
}
