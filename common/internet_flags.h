// The Internet addresses of a nodelist entry, from its IBN, IFC, ITN, IVM
// and IFT flags (FTS-5001).
#ifndef COMMON_INTERNET_FLAGS_H
#define COMMON_INTERNET_FLAGS_H

#include <cstddef>
#include <cstdint>

enum {
    INTERNET_HOST_SIZE = 256,
    INTERNET_MAX_ADDRESSES = 16,
};

struct InternetAddress {
    const char *protocol; // "binkp", "ifcico", "telnet", "vmodem" or "ftp"
    char host[INTERNET_HOST_SIZE];
    int32_t port;
};

// Decodes the flags field (commas between flags, as written) into at most
// INTERNET_MAX_ADDRESSES addresses, in the order of the flags; returns how
// many. A flag stands alone ("IBN"), or with a port ("IBN:24555"), a host
// ("IBN:bbs.example.org", an IPv6 address in brackets) or both. Without a
// port the protocol's default port is taken; without a host the entry's
// first INA flag, else systemName when it is a domain name or an IPv4
// address, else the flag gives no address. Flag names ignore letter case.
int decodeInternetFlags(const char *flags, const char *systemName,
                        InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES]);

// True when text is a host name of letters, digits, hyphens and dots with at
// least one dot, or an IPv4 address.
bool isDomainName(const char *text);

#endif
