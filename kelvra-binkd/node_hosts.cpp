#include "node_hosts.h"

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

// The binkp hosts of an entry, by where they come from: its IBN flags'
// own, its INA and IP hosts, and the last resort of flags that name none.
struct SortedHosts {
    NodeHosts own, defaults, lastResort;
};

void clear(NodeHosts *hosts) {
    hosts->length = 0;
    hosts->text[0] = '\0';
    hosts->tooLong = false;
}

// Sorts the binkp hosts of entry in one walk over its flags; false when it
// has none.
bool sortHosts(const NodelistEntry &entry, SortedHosts *sorted) {
    clear(&sorted->own);
    clear(&sorted->defaults);
    clear(&sorted->lastResort);
    char phone[IPV4_TEXT_SIZE];
    bool phoneRead = false;
    std::string_view fallback;
    InternetWalk walk;
    startEntryInternetWalk(&walk, entry, true);
    InternetAddress address;
    bool found = false;
    while (nextInternetAddress(&walk, &address)) {
        if (!isBinkp(address))
            continue;
        found = true;
        switch (address.source) {
        case HOST_IN_FLAG: addHost(&sorted->own, address.host, address.port); break;
        case HOST_OF_INA: addHost(&sorted->defaults, address.host, address.port); break;
        case HOST_OF_NAME: addHost(&sorted->lastResort, address.host, address.port); break;
        case HOST_NOT_KNOWN:
            if (!phoneRead) {
                fallback = phoneFieldAddress(entry.phone, phone) ? phone : kAnyHost;
                phoneRead = true;
            }
            addHost(&sorted->lastResort, fallback, address.port);
            break;
        }
    }
    return found;
}

} // namespace

bool makeNodeHosts(const NodelistEntry &entry, NodeHosts *hosts) {
    static SortedHosts sorted;
    clear(hosts);
    if (!sortHosts(entry, &sorted))
        return false;
    if (sorted.own.length == 0 && sorted.defaults.length == 0) {
        joinNodeHosts(hosts, sorted.lastResort.text, sorted.lastResort.length);
        hosts->tooLong = hosts->tooLong || sorted.lastResort.tooLong;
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
