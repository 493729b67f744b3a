// The Internet addresses of a nodelist entry, from its IBN, IFC, ITN, IVM
// and IFT flags and the default hosts of its INA and IP flags (FTS-5001),
// as sysops write them in real lists.
#ifndef NODELIST_INTERNET_FLAGS_H
#define NODELIST_INTERNET_FLAGS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where an address's host comes from.
enum InternetHostSource {
    HOST_IN_FLAG,   // the protocol flag names it
    HOST_OF_INA,    // an INA or IP flag, for a protocol flag that names none
    HOST_OF_NAME,   // the system name, when no INA or IP flag names a host
    HOST_NOT_KNOWN, // none: only when the walk is asked for such addresses
};

struct InternetAddress {
    const char *protocol;  // "binkp", "ifcico", "telnet", "vmodem" or "ftp"
    std::string_view host; // in the flags or the system name: a host name
                           // (perhaps ending in "."), an IPv4 or an IPv6
                           // address (no brackets); empty when not known
    int32_t port;          // 1 to 65535
    InternetHostSource source;
};

enum { INTERNET_KEPT_FLAGS = 64 }; // protocol flags kept from the flags' one pass

// A walk over an entry's addresses; its members are the walk's own. The
// flags are read once as the walk starts; the protocol flags kept are not
// initialized past keptCount, so that a walk costs nothing more to start.
struct InternetWalk {
    const char *systemName;
    bool withUnknownHosts;
    struct KeptFlag {
        unsigned char service;
        const char *value;
        std::size_t length;
    } kept[INTERNET_KEPT_FLAGS];
    std::size_t keptCount, nextKept;
    const char *unkept;         // where the protocol flags not kept begin, or NULL
    std::string_view firstHost; // of the first INA or IP flag naming a host, or empty
    int32_t firstPort;          // its port, or 0
    const char *moreDefaults;   // where the next INA or IP flag naming a host begins, or NULL
    bool nameIsHost;            // without INA or IP, the system name is a domain name
    int expanding;              // a flag naming no host: 1 its first host next, 2 the others
    const char *defaultCursor;  // the others, from here
    const char *protocol;       // that flag's
    int32_t port;               // that flag's port, or 0
    int32_t defaultPort;        // its protocol's
};

// Starts a walk over the addresses of a flags field (commas between flags,
// as written) and its entry's system name. With withUnknownHosts, a
// protocol flag that ends up with no host gives an address of its port and
// no host (HOST_NOT_KNOWN); without, it gives none.
void startInternetWalk(InternetWalk *walk, const char *flags, const char *systemName,
                       bool withUnknownHosts);

// Takes the next address, in the order of the flags, into *address (its
// host pointing into the flags or the system name); false at the end. Flag
// names are compared ignoring letter case. A protocol flag stands alone
// ("IBN"), or with a port ("IBN:24555"), a host ("IBN:bbs.example.org",
// "ITN:telnet://bbs.example.org", an IPv6 address with or without
// brackets) or both ("IBN:bbs.example.org:24555", "IBN:[2001:db8::1]:24555").
// A flag that names its host gives one address, with its own port or its
// protocol's. A flag that names none gives one address for each INA or IP
// flag that names a host (INA:host, INA:host:port, IP:host), in their
// order, with the flag's port, else that flag's, else its protocol's; with
// no such flag, one for the system name when it is a domain name or an
// IPv4 address. A host may end in a dot. A flag whose host is no valid
// host, or whose port is not a number from 1 to 65535, gives no address.
bool nextInternetAddress(InternetWalk *walk, InternetAddress *address);

// True when text is a DNS host name of two or more labels (letters,
// digits and hyphens, no label beginning or ending with a hyphen, the last
// not all digits, no final dot) or an IPv4 address: a system name that
// names its host.
bool isDnsHostName(const char *text);

enum { IPV4_TEXT_SIZE = 16 }; // "255.255.255.255" and its terminator

// The IPv4 address that some lists write in the phone field as
// "000-a-b-c-d", each part 0 to 255 in one to three digits, as "a.b.c.d"
// without leading zeros into text; false, text empty, for any other phone
// and for "000-0-0-0-0", which names none.
bool phoneFieldAddress(const char *phone, char (&text)[IPV4_TEXT_SIZE]);

#endif
