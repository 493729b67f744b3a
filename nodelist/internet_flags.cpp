#include "internet_flags.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstring>
#include <string_view>

#include "nodelist_entry.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

struct Service {
    const char *flag;
    const char *protocol;
    int32_t defaultPort;
};

const Service kServices[] = {
    {"IBN", "binkp", 24554}, {"IFC", "ifcico", 60179}, {"ITN", "telnet", 23},
    {"IVM", "vmodem", 3141}, {"IFT", "ftp", 21},
};

enum {
    FLAG_NAME_LENGTH = 3,
    OLD_FLAG_NAME_LENGTH = 2, // IP, the older spelling of INA
    MAX_PORT = 65535,
    MAX_PORT_DIGITS = 5,
    MAX_LABEL_LENGTH = 63,
    MAX_DOMAIN_LENGTH = 253,
    ADDRESS_TEXT_SIZE = 64, // longer than any IPv4 or IPv6 address
    IPV6_BYTES = 16,
    IPV4_MAPPED_AT = 12, // ::ffff:a.b.c.d holds a.b.c.d from here
};

// The host and port a flag's value gives; either may be absent.
struct Endpoint {
    bool valid; // false: the value names no usable host or port
    std::string_view host;
    int32_t port; // 0 when absent
};

bool allDigits(std::string_view span) {
    return !span.empty() && std::all_of(span.begin(), span.end(), isAsciiDigit);
}

// A port of 1 to 65535 written in digits alone, or 0.
int32_t portOf(std::string_view span) {
    if (!allDigits(span) || span.size() > MAX_PORT_DIGITS)
        return 0;
    int32_t port = 0;
    for (char digit : span)
        port = port * 10 + (digit - '0');
    return port <= MAX_PORT ? port : 0;
}

// Drops a "telnet://"-style scheme in front of the host and anything from
// the "/" of a path on.
std::string_view withoutScheme(std::string_view value) {
    std::size_t letters = 0;
    while (letters < value.size() && isAsciiLetter(value[letters]))
        ++letters;
    if (letters > 0 && value.size() - letters >= 3 &&
        std::memcmp(value.data() + letters, "://", 3) == 0)
        value.remove_prefix(letters + 3);
    std::size_t slash = value.find('/');
    if (slash != std::string_view::npos)
        value.remove_suffix(value.size() - slash);
    return value;
}

// Reads span as an address of family into address (its first 4 bytes for
// IPv4), as inet_pton reads it; false when it is none.
bool readAddress(int family, std::string_view span, unsigned char (&address)[IPV6_BYTES]) {
    char text[ADDRESS_TEXT_SIZE];
    if (span.size() >= sizeof text)
        return false;
    std::memcpy(text, span.data(), span.size());
    text[span.size()] = '\0';
    return inet_pton(family, text, address) == 1;
}

// True when span is an address of family, as inet_pton reads it.
bool isAddressOf(int family, std::string_view span) {
    unsigned char address[IPV6_BYTES];
    return readAddress(family, span, address);
}

// True for the IPv4 addresses no remote system has: loopback, unspecified,
// multicast and broadcast.
bool isNoRemoteIpv4(const unsigned char *address) {
    const unsigned char kMulticastMask = 0xf0, kMulticast = 224, kLoopback = 127;
    bool zero = (address[0] | address[1] | address[2] | address[3]) == 0;
    bool ones = (address[0] & address[1] & address[2] & address[3]) == 0xff;
    return zero || ones || address[0] == kLoopback || (address[0] & kMulticastMask) == kMulticast;
}

// True for the IPv6 addresses no remote system has: loopback, unspecified,
// multicast, and an IPv4-mapped address that is no remote system's.
bool isNoRemoteIpv6(const unsigned char (&address)[IPV6_BYTES]) {
    const unsigned char kMapped[IPV4_MAPPED_AT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(address, kMapped, sizeof kMapped) == 0)
        return isNoRemoteIpv4(address + IPV4_MAPPED_AT);
    const unsigned char kMulticast = 0xff;
    bool zeroHead = std::all_of(address, address + IPV6_BYTES - 1,
                                [](unsigned char byte) { return byte == 0; });
    return address[0] == kMulticast || (zeroHead && address[IPV6_BYTES - 1] <= 1);
}

// True for localhost and the names under it, a final dot aside.
bool isLocalhostName(std::string_view name) {
    const std::string_view kLocalhost = "localhost";
    if (name.size() > 1 && name.back() == '.')
        name.remove_suffix(1);
    if (name.size() < kLocalhost.size() ||
        !beginsWithIgnoringCase(name.data() + name.size() - kLocalhost.size(), kLocalhost.data(),
                                kLocalhost.size()))
        return false;
    return name.size() == kLocalhost.size() || name[name.size() - kLocalhost.size() - 1] == '.';
}

// The characters of a host name's labels: letters, digits and "-".
constexpr std::array<bool, 256> labelCharacters() {
    std::array<bool, 256> of = {};
    for (int c = 0; c < 256; ++c)
        of[static_cast<std::size_t>(c)] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    return of;
}

constexpr std::array<bool, 256> kLabelCharacters = labelCharacters();

// A host name of at least minimumLabels labels (1 to 63 characters each,
// no "-" first or last) whose last label is not all digits: every label
// checked in one pass over the name.
bool isHostName(std::string_view span, std::size_t minimumLabels) {
    if (span.empty() || span.size() > MAX_DOMAIN_LENGTH)
        return false;
    std::size_t labels = 0, start = 0;
    for (std::size_t i = 0;; ++i) {
        if (i < span.size() && span[i] != '.') {
            if (!kLabelCharacters[static_cast<unsigned char>(span[i])])
                return false;
            continue;
        }
        std::size_t length = i - start;
        if (length == 0 || length > MAX_LABEL_LENGTH || span[start] == '-' || span[i - 1] == '-')
            return false;
        ++labels;
        if (i == span.size())
            break;
        start = i + 1;
    }
    span.remove_prefix(start);
    return labels >= minimumLabels && !allDigits(span);
}

// A host name (one final dot allowed: a fully qualified name), an IPv4 or
// an IPv6 address.
bool isHost(std::string_view span) {
    std::string_view name = span;
    if (name.size() > 1 && name.back() == '.')
        name.remove_suffix(1);
    return isHostName(name, 1) || isAddressOf(AF_INET, span) || isAddressOf(AF_INET6, span);
}

// Reads a flag's value: "host", "port", "host:port", "[ipv6]", "[ipv6]:port"
// or a bare IPv6 address, taken whole.
Endpoint endpointOf(std::string_view value) {
    Endpoint endpoint = {true, {}, 0};
    value = withoutScheme(value);
    if (value.empty())
        return endpoint;
    if (allDigits(value)) {
        endpoint.port = portOf(value);
        endpoint.valid = endpoint.port != 0;
        return endpoint;
    }
    std::string_view host = value, port;
    bool hasPort = false;
    if (value[0] == '[') {
        std::size_t close = value.find(']');
        if (close == std::string_view::npos)
            return Endpoint{false, {}, 0};
        host = std::string_view(value.data() + 1, close - 1);
        std::string_view rest(value.data() + close + 1, value.size() - close - 1);
        if (!rest.empty()) {
            if (rest[0] != ':')
                return Endpoint{false, {}, 0};
            rest.remove_prefix(1);
            port = rest;
            hasPort = true;
        }
        endpoint.valid = isAddressOf(AF_INET6, host);
    } else if (std::count(value.begin(), value.end(), ':') == 1) {
        std::size_t colon = value.find(':');
        host = std::string_view(value.data(), colon);
        port = std::string_view(value.data() + colon + 1, value.size() - colon - 1);
        hasPort = true;
        endpoint.valid = isHost(host);
    } else {
        endpoint.valid = isHost(host);
    }
    endpoint.host = host;
    if (hasPort) {
        endpoint.port = portOf(port);
        endpoint.valid = endpoint.valid && endpoint.port != 0;
    }
    return endpoint;
}

enum FlagName { FLAG_OTHER, FLAG_SERVICE, FLAG_DEFAULT_HOST };

// What a flag's name makes it: a protocol flag (*service), a default host's
// (INA, or IP, its older spelling) or neither; *value is what follows its
// ":".
FlagName flagNameOf(std::string_view flag, std::string_view *value, const Service **service) {
    if (flag.size() < OLD_FLAG_NAME_LENGTH || asciiLower(flag[0]) != 'i')
        return FLAG_OTHER;
    if (isFlagNamed(flag, "INA", FLAG_NAME_LENGTH, value) ||
        isFlagNamed(flag, "IP", OLD_FLAG_NAME_LENGTH, value))
        return FLAG_DEFAULT_HOST;
    for (const Service &known : kServices) {
        if (isFlagNamed(flag, known.flag, FLAG_NAME_LENGTH, value)) {
            *service = &known;
            return FLAG_SERVICE;
        }
    }
    return FLAG_OTHER;
}

// Takes the next flag from *cursor into *flag, as nextFlag does, but none
// from cut on (the flag that the line's limit cut, or NULL).
bool nextWholeFlag(const char **cursor, const char *cut, std::string_view *flag) {
    return nextFlag(cursor, flag) && flag->data() != cut;
}

// Takes the next INA or IP flag that names a valid host from *cursor on
// (up to cut), its host and port into *endpoint and where it begins into
// *start; false at the end of the flags.
bool nextDefaultHost(const char **cursor, const char *cut, Endpoint *endpoint, const char **start) {
    std::string_view flag, value;
    const Service *service = nullptr;
    while (nextWholeFlag(cursor, cut, &flag)) {
        if (flagNameOf(flag, &value, &service) != FLAG_DEFAULT_HOST)
            continue;
        *endpoint = endpointOf(value);
        if (endpoint->valid && !endpoint->host.empty()) {
            *start = flag.data();
            return true;
        }
    }
    return false;
}

void setAddress(InternetAddress *address, const char *protocol, std::string_view host, int32_t port,
                int32_t flagPort, InternetHostSource source) {
    address->protocol = protocol;
    address->host = host;
    address->port = port;
    address->flagPort = flagPort;
    address->source = source;
}

// Where the flags stop being read: the cut flag's start, or NULL.
const char *cutOf(const InternetWalk &walk) {
    return walk.cutFlag.empty() ? nullptr : walk.cutFlag.data();
}

// Hands out the next default host for the flag that names none; false when
// they are all handed out.
bool nextDefaultAddress(InternetWalk *walk, InternetAddress *address) {
    Endpoint endpoint = {true, walk->firstHost, walk->firstPort};
    if (walk->expanding == 1) {
        walk->expanding = walk->moreDefaults ? 2 : 0;
        walk->defaultCursor = walk->moreDefaults;
    } else {
        const char *start = nullptr;
        if (!nextDefaultHost(&walk->defaultCursor, cutOf(*walk), &endpoint, &start)) {
            walk->expanding = 0;
            return false;
        }
    }
    int32_t port = walk->port ? walk->port : endpoint.port ? endpoint.port : walk->defaultPort;
    setAddress(address, walk->protocol, endpoint.host, port, walk->port, HOST_OF_INA);
    return true;
}

// What a protocol flag gives; false for nothing (a flag whose default
// hosts are handed out next gives nothing itself).
bool protocolAddress(InternetWalk *walk, const Service &service, std::string_view value,
                     InternetAddress *address) {
    Endpoint endpoint = endpointOf(value);
    if (!endpoint.valid)
        return false;
    int32_t port = endpoint.port ? endpoint.port : service.defaultPort;
    if (!endpoint.host.empty()) {
        setAddress(address, service.protocol, endpoint.host, port, endpoint.port, HOST_IN_FLAG);
        return true;
    }
    if (!walk->firstHost.empty()) {
        walk->expanding = 1;
        walk->protocol = service.protocol;
        walk->port = endpoint.port;
        walk->defaultPort = service.defaultPort;
        return false;
    }
    if (walk->nameIsHost) {
        setAddress(address, service.protocol, walk->systemName, port, endpoint.port, HOST_OF_NAME);
        return true;
    }
    if (!walk->withUnknownHosts)
        return false;
    setAddress(address, service.protocol, {}, port, endpoint.port, HOST_NOT_KNOWN);
    return true;
}

// Takes the next protocol flag: the kept ones, then those past them read
// again. False at the end.
bool nextProtocolFlag(InternetWalk *walk, const Service **service, std::string_view *value) {
    if (walk->nextKept < walk->keptCount) {
        const InternetWalk::KeptFlag &kept = walk->kept[walk->nextKept++];
        *service = &kServices[kept.service];
        *value = std::string_view(kept.value, kept.length);
        return true;
    }
    std::string_view flag;
    while (walk->unkept && nextWholeFlag(&walk->unkept, cutOf(*walk), &flag)) {
        if (flagNameOf(flag, value, service) == FLAG_SERVICE)
            return true;
    }
    walk->unkept = nullptr;
    return false;
}

} // namespace

bool namesRemoteSystem(std::string_view host) {
    unsigned char address[IPV6_BYTES];
    if (readAddress(AF_INET, host, address))
        return !isNoRemoteIpv4(address);
    if (readAddress(AF_INET6, host, address))
        return !isNoRemoteIpv6(address);
    return !isLocalhostName(host);
}

bool isDnsHostName(const char *text) {
    std::string_view span = text;
    return isHostName(span, 2) || isAddressOf(AF_INET, span);
}

void startInternetWalk(InternetWalk *walk, const char *flags, const char *systemName,
                       bool withUnknownHosts, bool lastFlagCut) {
    walk->systemName = systemName;
    walk->withUnknownHosts = withUnknownHosts;
    walk->cutFlag = {};
    if (lastFlagCut && *flags) {
        const char *comma = std::strrchr(flags, ',');
        walk->cutFlag = comma ? comma + 1 : flags;
    }
    const char *cut = cutOf(*walk);
    walk->keptCount = walk->nextKept = 0;
    walk->unkept = walk->moreDefaults = walk->defaultCursor = nullptr;
    walk->firstHost = {};
    walk->firstPort = 0;
    walk->expanding = 0;
    // One pass: the protocol flags in order, the first INA or IP host and
    // whether another follows.
    std::string_view flag, value;
    for (const char *cursor = flags; nextWholeFlag(&cursor, cut, &flag);) {
        const Service *service = nullptr;
        FlagName name = flagNameOf(flag, &value, &service);
        if (name == FLAG_SERVICE) {
            if (walk->keptCount < INTERNET_KEPT_FLAGS)
                walk->kept[walk->keptCount++] = {static_cast<unsigned char>(service - kServices),
                                                 value.data(), value.size()};
            else if (!walk->unkept)
                walk->unkept = flag.data();
        } else if (name == FLAG_DEFAULT_HOST && !walk->moreDefaults) {
            Endpoint endpoint = endpointOf(value);
            if (!endpoint.valid || endpoint.host.empty())
                continue;
            if (!walk->firstHost.empty()) {
                walk->moreDefaults = flag.data();
                continue;
            }
            walk->firstHost = endpoint.host;
            walk->firstPort = endpoint.port;
        }
    }
    walk->nameIsHost = walk->firstHost.empty() && (walk->keptCount > 0 || walk->unkept) &&
                       systemName && isDnsHostName(systemName);
}

bool nextInternetAddress(InternetWalk *walk, InternetAddress *address) {
    for (;;) {
        if (walk->expanding && nextDefaultAddress(walk, address))
            return true;
        const Service *service = nullptr;
        std::string_view value;
        if (!nextProtocolFlag(walk, &service, &value))
            return false;
        if (protocolAddress(walk, *service, value, address))
            return true;
    }
}

bool phoneFieldAddress(const char *phone, char (&text)[IPV4_TEXT_SIZE]) {
    text[0] = '\0';
    if (std::strncmp(phone, "000-", 4) != 0)
        return false;
    const char *p = phone + 4;
    int32_t parts[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '-')
            return false;
        std::size_t digits = 0;
        int32_t part = 0;
        for (; digits < 4 && isAsciiDigit(p[digits]); ++digits)
            part = part * 10 + (p[digits] - '0');
        if (digits == 0 || digits > 3 || part > 255)
            return false;
        parts[i] = part;
        p += digits;
    }
    if (*p || (parts[0] | parts[1] | parts[2] | parts[3]) == 0)
        return false;
    TextBuilder builder = textBuilderOf(text);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            appendBytes(&builder, ".", 1);
        appendDecimal(&builder, parts[i]);
    }
    return true;
}
