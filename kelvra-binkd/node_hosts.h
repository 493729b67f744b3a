// The hosts of one system's binkd node line, from its entry's binkp
// endpoints: "host[:port]" joined by ";", each once, as binkd reads them.
#ifndef KELVRA_BINKD_NODE_HOSTS_H
#define KELVRA_BINKD_NODE_HOSTS_H

#include <cstddef>
#include <string_view>

#include "nodelist_entry.h"

enum {
    BINKD_LINE_LIMIT = 1024, // the longest configuration line binkd reads whole
    BINKD_DEFAULT_PORT = 24554,
};

struct NodeHosts {
    char text[BINKD_LINE_LIMIT + 1];
    std::size_t length;
    bool tooLong; // some host did not fit: no line of binkd's could hold them
};

// What an entry's flags name that its node line leaves out, for the lines
// that say so.
struct HostsLeftOut {
    NodeHosts refused;        // hosts that no remote system has, joined by ";", each once
    std::string_view cutFlag; // its last flag, cut by the line's limit, when it may have
                              // been an IBN, INA or IP flag; else empty
};

// Makes the hosts binkd is to call entry at, in this order and each once:
// (1) the host of each IBN flag that names one, with its port; (2) for each
// IBN flag that names none, every INA and IP host with the flag's port
// (else the INA flag's, else 24554); (3) only when neither gives one, the
// system name when it is a domain name, else the IPv4 address of a phone
// field "000-a-b-c-d", else, with anyHost, "*" (binkd then finds the node
// by the DNS name it builds from the address), each with the ports of the
// IBN flags. A host that no remote system has (namesRemoteSystem) is no
// host: it goes into leftOut->refused instead, and an IBN flag that names
// it lends rule (3) no port of its own. A flag cut by the line's limit is
// none. A port is written only when it is not 24554, an IPv6 address
// always in brackets, a final dot as it stands. Returns false when the
// entry has no binkp endpoint (no IBN flag that gives one); true with no
// host at all when rule (3) gives none.
bool makeNodeHosts(const NodelistEntry &entry, bool anyHost, NodeHosts *hosts,
                   HostsLeftOut *leftOut);

// Adds the hosts of text (length characters, hosts joined by ";") that
// hosts does not hold yet, after those it holds.
void joinNodeHosts(NodeHosts *hosts, const char *text, std::size_t length);

#endif
