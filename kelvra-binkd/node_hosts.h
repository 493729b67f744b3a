// The hosts of one system's binkd node line, from its entry's binkp
// endpoints: "host[:port]" joined by ";", each once, as binkd reads them.
#ifndef KELVRA_BINKD_NODE_HOSTS_H
#define KELVRA_BINKD_NODE_HOSTS_H

#include <cstddef>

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

// Makes the hosts binkd is to call entry at, in this order and each once:
// (1) the host of each IBN flag that names one, with its port; (2) for each
// IBN flag that names none, every INA and IP host with the flag's port
// (else the INA flag's, else 24554); (3) only when neither gives one, the
// system name when it is a domain name, else the IPv4 address of a phone
// field "000-a-b-c-d", else "*" (binkd then finds the node by the DNS name
// it builds from the address), each with the ports of the IBN flags. A
// port is written only when it is not 24554, an IPv6 address always in
// brackets, a final dot as it stands. Returns false when the entry has no
// binkp endpoint (no IBN flag that gives one).
bool makeNodeHosts(const NodelistEntry &entry, NodeHosts *hosts);

// Adds the hosts of text (length characters, hosts joined by ";") that
// hosts does not hold yet, after those it holds.
void joinNodeHosts(NodeHosts *hosts, const char *text, std::size_t length);

#endif
