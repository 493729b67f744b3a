// The Internet addresses of a nodelist entry, from its IBN, IFC, ITN, IVM
// and IFT flags (FTS-5001), as sysops write them in real lists.
#ifndef NODELIST_INTERNET_FLAGS_H
#define NODELIST_INTERNET_FLAGS_H

#include <cstddef>
#include <cstdint>

enum {
    INTERNET_HOST_SIZE = 256,
    INTERNET_MAX_ADDRESSES = 16,
};

struct InternetAddress {
    const char *protocol;          // "binkp", "ifcico", "telnet", "vmodem" or "ftp"
    char host[INTERNET_HOST_SIZE]; // a host name, an IPv4 or an IPv6 address (no brackets)
    int32_t port;                  // 1 to 65535
};

// Decodes the flags field (commas between flags, as written) into at most
// INTERNET_MAX_ADDRESSES addresses, in the order of the flags; returns how
// many. Flag names are compared ignoring letter case. A protocol flag stands
// alone ("IBN"), or with a port ("IBN:24555"), a host ("IBN:bbs.example.org",
// "ITN:telnet://bbs.example.org", an IPv6 address with or without brackets)
// or both ("IBN:bbs.example.org:24555", "IBN:[2001:db8::1]:24555"). The
// first INA flag that gives a host is the default host, and its port, when
// it gives one, the default port of every protocol flag that names none.
// Without a host in the flag and without INA, systemName is the host when
// it is a domain name or an IPv4 address. Without a port the protocol's
// own is taken. A flag whose host is no valid host, or whose port is not a
// number from 1 to 65535, or that ends up with no host gives no address.
int decodeInternetFlags(const char *flags, const char *systemName,
                        InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES]);

// True when text is a domain name of two or more labels (letters, digits
// and hyphens, no label beginning or ending with a hyphen, the last not all
// digits) or an IPv4 address: a system name that names its host.
bool isDomainName(const char *text);

#endif
