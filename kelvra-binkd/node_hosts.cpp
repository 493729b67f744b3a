#include "node_hosts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "internet_flags.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

const char kBinkp[] = "binkp";
const char kAnyHost[] = "*"; // binkd builds the host from the address

enum { PORT_TEXT_SIZE = 8 };

bool equalIgnoringCase(std::string_view first, std::string_view second) {
    return first.size() == second.size() &&
           beginsWithIgnoringCase(first.data(), second.data(), second.size());
}

// True when flag, cut by the line's limit, may have been an IBN, INA or IP
// flag: its name as it stands, letter case aside, is one of theirs, or
// (with nothing after it) the start of one.
bool mayBeBinkpFlag(std::string_view flag) {
    std::size_t colon = flag.find(':');
    std::string_view name = flag.substr(0, colon);
    for (std::string_view known : {"IBN", "INA", "IP"}) {
        if (colon != std::string_view::npos
                ? equalIgnoringCase(name, known)
                : !name.empty() && name.size() <= known.size() &&
                      equalIgnoringCase(name, known.substr(0, name.size())))
            return true;
    }
    return false;
}

// True when hosts holds host, letter case aside.
bool holdsHost(const NodeHosts &hosts, std::string_view host) {
    std::string_view held(hosts.text, hosts.length);
    while (!held.empty()) {
        std::size_t end = held.find(';');
        std::string_view one(held.data(), end == std::string_view::npos ? held.size() : end);
        if (equalIgnoringCase(one, host))
            return true;
        held.remove_prefix(end == std::string_view::npos ? held.size() : end + 1);
    }
    return false;
}

// Adds one written host ("host", "host:port", "[ipv6]:port") unless it is
// there already.
void addWrittenHost(NodeHosts *hosts, std::string_view host) {
    if (host.empty() || holdsHost(*hosts, host))
        return;
    std::size_t separator = hosts->length > 0 ? 1 : 0;
    if (hosts->length + separator + host.size() > BINKD_LINE_LIMIT) {
        hosts->tooLong = true;
        return;
    }
    if (separator)
        hosts->text[hosts->length++] = ';';
    std::memcpy(hosts->text + hosts->length, host.data(), host.size());
    hosts->length += host.size();
    hosts->text[hosts->length] = '\0';
}

// Adds host with port as binkd reads it.
void addHost(NodeHosts *hosts, std::string_view host, int32_t port) {
    char text[BINKD_LINE_LIMIT + 1];
    TextBuilder written = textBuilderOf(text);
    // An IPv6 address (the only host with a ":") is cut at its first colon
    // by binkd unless it stands in brackets.
    bool ipv6 = host.find(':') != std::string_view::npos;
    if (ipv6)
        appendBytes(&written, "[", 1);
    appendBytes(&written, host.data(), host.size());
    if (ipv6)
        appendBytes(&written, "]", 1);
    if (port != BINKD_DEFAULT_PORT) {
        appendBytes(&written, ":", 1);
        appendDecimal(&written, port);
    }
    addWrittenHost(hosts, std::string_view(written.text, written.used));
}

bool isBinkp(const InternetAddress &address) {
    return std::strcmp(address.protocol, kBinkp) == 0;
}

enum { MOST_PORTS = 128 }; // more than the IBN flags of 255 characters

// The binkp hosts of an entry, by where they come from: its IBN flags'
// own and its INA and IP hosts, and the ports of the last resort's host.
struct SortedHosts {
    NodeHosts own, defaults;
    int32_t lastResortPorts[MOST_PORTS];
    std::size_t portCount;
};

void clear(NodeHosts *hosts) {
    hosts->length = 0;
    hosts->text[0] = '\0';
    hosts->tooLong = false;
}

void addLastResortPort(SortedHosts *sorted, int32_t port) {
    const int32_t *begin = sorted->lastResortPorts, *end = begin + sorted->portCount;
    if (std::find(begin, end, port) == end && sorted->portCount < MOST_PORTS)
        sorted->lastResortPorts[sorted->portCount++] = port;
}

// Adds host to hosts with port when a remote system can have it; else
// keeps it among the refused and returns false.
bool addRemoteHost(NodeHosts *hosts, std::string_view host, int32_t port, HostsLeftOut *leftOut) {
    if (namesRemoteSystem(host)) {
        addHost(hosts, host, port);
        return true;
    }
    addWrittenHost(&leftOut->refused, host);
    return false;
}

// Sorts the binkp hosts of entry in one walk over its flags; false when it
// has none.
bool sortHosts(const NodelistEntry &entry, SortedHosts *sorted, HostsLeftOut *leftOut) {
    clear(&sorted->own);
    clear(&sorted->defaults);
    sorted->portCount = 0;
    InternetWalk walk;
    startEntryInternetWalk(&walk, entry, true);
    if (mayBeBinkpFlag(walk.cutFlag))
        leftOut->cutFlag = walk.cutFlag;
    InternetAddress address;
    bool found = false;
    while (nextInternetAddress(&walk, &address)) {
        if (!isBinkp(address))
            continue;
        found = true;
        switch (address.source) {
        case HOST_IN_FLAG:
            // The port of a host refused went with it.
            if (!addRemoteHost(&sorted->own, address.host, address.port, leftOut))
                addLastResortPort(sorted, BINKD_DEFAULT_PORT);
            break;
        case HOST_OF_INA:
            if (!addRemoteHost(&sorted->defaults, address.host, address.port, leftOut))
                addLastResortPort(sorted, address.flagPort ? address.flagPort : BINKD_DEFAULT_PORT);
            break;
        case HOST_OF_NAME:
        case HOST_NOT_KNOWN: addLastResortPort(sorted, address.port); break;
        }
    }
    return found;
}

// The host of the last resort: the system name when it is a domain name,
// else the phone field's IPv4 address (into phone), else "*" with anyHost,
// each when a remote system can have it (the others kept among the
// refused); empty when there is none.
std::string_view lastResortHost(const NodelistEntry &entry, bool anyHost,
                                char (&phone)[IPV4_TEXT_SIZE], HostsLeftOut *leftOut) {
    if (isDnsHostName(entry.name)) {
        if (namesRemoteSystem(entry.name))
            return entry.name;
        addWrittenHost(&leftOut->refused, entry.name);
    }
    if (phoneFieldAddress(entry.phone, phone)) {
        if (namesRemoteSystem(phone))
            return phone;
        addWrittenHost(&leftOut->refused, phone);
    }
    return anyHost ? kAnyHost : std::string_view();
}

} // namespace

bool makeNodeHosts(const NodelistEntry &entry, bool anyHost, NodeHosts *hosts,
                   HostsLeftOut *leftOut) {
    static SortedHosts sorted;
    clear(hosts);
    clear(&leftOut->refused);
    leftOut->cutFlag = {};
    if (!sortHosts(entry, &sorted, leftOut))
        return false;
    if (sorted.own.length == 0 && sorted.defaults.length == 0) {
        char phone[IPV4_TEXT_SIZE];
        std::string_view host = lastResortHost(entry, anyHost, phone, leftOut);
        for (std::size_t i = 0; i < sorted.portCount && !host.empty(); ++i)
            addHost(hosts, host, sorted.lastResortPorts[i]);
        return true;
    }
    joinNodeHosts(hosts, sorted.own.text, sorted.own.length);
    joinNodeHosts(hosts, sorted.defaults.text, sorted.defaults.length);
    hosts->tooLong = hosts->tooLong || sorted.own.tooLong || sorted.defaults.tooLong;
    return true;
}

void joinNodeHosts(NodeHosts *hosts, const char *text, std::size_t length) {
    std::string_view more(text, length);
    while (!more.empty()) {
        std::size_t end = more.find(';');
        std::size_t size = end == std::string_view::npos ? more.size() : end;
        addWrittenHost(hosts, std::string_view(more.data(), size));
        more.remove_prefix(end == std::string_view::npos ? more.size() : end + 1);
    }
}
