/*
 * Turns the flags text of one nodelist entry into protocol, host and port, and tests whether a
 * text can serve as a host name. decodeInternetFlags walks the flags twice: the first pass settles
 * a fallback host and port, the second matches each flag against the service table and fills what
 * its value leaves out. Values travel as Spans into the caller's text, so a host is copied into an
 * address only once it is accepted. A value with an unusable host or port drops that one flag and
 * the decoding goes on.
 */
#include "internet_flags.h"

#include <arpa/inet.h>
#include <cstring>

#include "nodelist_entry.h"
#include "text_scan.h"

namespace {

struct Service {
    const char *flag;
    const char *protocol;
    int32_t defaultPort;
};

// Each flag must have FLAG_NAME_LENGTH letters and begin with an I, because serviceOf and
// flagNamed rely on both. The protocol pointers go into the results as they are, so they must
// outlive them, as string literals do.
const Service kServices[] = {
    {"IBN", "binkp", 24554}, {"IFC", "ifcico", 60179}, {"ITN", "telnet", 23},
    {"IVM", "vmodem", 3141}, {"IFT", "ftp", 21},
};

const char kDefaultHostFlag[] = "INA";

enum {
    FLAG_NAME_LENGTH = 3,
    MAX_PORT = 65535,
    MAX_PORT_DIGITS = 5,
    MAX_LABEL_LENGTH = 63,
    MAX_DOMAIN_LENGTH = 253,
};

// A piece of a flag's text, not terminated.
struct Span {
    const char *text;
    std::size_t length;
};

// The host and port a flag's value gives; either may be absent.
struct Endpoint {
    bool valid; // false: the value names no usable host or port
    Span host;
    int32_t port; // 0 when absent
};

bool allDigits(Span span) {
    // An empty span is not a number, which is how portOf comes to give 0 for the missing port in
    // "host:".
    if (span.length == 0)
        return false;
    for (std::size_t i = 0; i < span.length; ++i) {
        if (!isAsciiDigit(span.text[i]))
            return false;
    }
    return true;
}

// A port of 1 to 65535 written in digits alone, or 0.
int32_t portOf(Span span) {
    // Five digits give at most 99999, so the sum below cannot overflow. A longer text is refused
    // even when it is padded with zeros, as in "000080".
    if (!allDigits(span) || span.length > MAX_PORT_DIGITS)
        return 0;
    int32_t port = 0;
    for (std::size_t i = 0; i < span.length; ++i)
        port = port * 10 + (span.text[i] - '0');
    return port <= MAX_PORT ? port : 0;
}

const char *findIn(Span span, char c) {
    return static_cast<const char *>(std::memchr(span.text, c, span.length));
}

std::size_t countIn(Span span, char c) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < span.length; ++i)
        count += span.text[i] == c;
    return count;
}

// Drops a "telnet://"-style scheme in front of the host and anything from
// the "/" of a path on.
Span withoutScheme(Span value) {
    for (std::size_t i = 0; i < value.length; ++i) {
        if (isAsciiLetter(value.text[i]))
            continue;
        if (i > 0 && value.length - i >= 3 && std::memcmp(value.text + i, "://", 3) == 0)
            value = Span{value.text + i + 3, value.length - i - 3};
        break;
    }
    // This must come after the scheme is gone: a search before that would stop at the first slash
    // of "://" and leave "telnet:".
    if (const char *slash = findIn(value, '/'))
        value.length = static_cast<std::size_t>(slash - value.text);
    return value;
}

void copySpan(char (&target)[INTERNET_HOST_SIZE], Span span) {
    std::size_t length =
        span.length < INTERNET_HOST_SIZE - 1 ? span.length : INTERNET_HOST_SIZE - 1;
    std::memcpy(target, span.text, length);
    target[length] = '\0';
}

bool isAddressOf(int family, Span span) {
    char text[INTERNET_HOST_SIZE];
    if (span.length >= sizeof text)
        return false;
    // inet_pton wants a terminated text, which a Span is not. Longer spans are refused above
    // rather than cut, since the cut text would no longer be the one asked about.
    copySpan(text, span);
    // An IPv6 address is the larger of the two kinds, so this buffer holds the result for either
    // family.
    unsigned char address[sizeof(struct in6_addr)];
    return inet_pton(family, text, address) == 1;
}

bool isLabel(const char *label, std::size_t length) {
    // The test for length 0 must stay first, as it guards label[0] and label[length - 1].
    if (length == 0 || length > MAX_LABEL_LENGTH || label[0] == '-' || label[length - 1] == '-')
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = label[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '-')
            return false;
    }
    return true;
}

// A host name of at least minimumLabels labels whose last label is not all
// digits.
bool isHostName(Span span, std::size_t minimumLabels) {
    if (span.length == 0 || span.length > MAX_DOMAIN_LENGTH)
        return false;
    std::size_t labels = 0;
    Span last = span;
    // The "<=" gives a text that ends in a dot one more round: for "a.b." start reaches 4, the
    // label there is empty and the name is refused. Without a last dot, start ends at length + 1
    // and the loop stops.
    for (std::size_t start = 0; start <= span.length;) {
        const char *dot = findIn(Span{span.text + start, span.length - start}, '.');
        std::size_t end = dot ? static_cast<std::size_t>(dot - span.text) : span.length;
        if (!isLabel(span.text + start, end - start))
            return false;
        last = Span{span.text + start, end - start};
        ++labels;
        start = end + 1;
    }
    return labels >= minimumLabels && !allDigits(last);
}

bool isHost(Span span) {
    return isHostName(span, 1) || isAddressOf(AF_INET, span) || isAddressOf(AF_INET6, span);
}

// Reads a flag's value: "host", "port", "host:port", "[ipv6]", "[ipv6]:port"
// or a bare IPv6 address, taken whole.
Endpoint endpointOf(Span value) {
    // Valid from the start with neither host nor port, so a bare flag such as "IBN" counts and
    // takes both from the defaults.
    Endpoint endpoint = {true, {value.text, 0}, 0};
    value = withoutScheme(value);
    if (value.length == 0)
        return endpoint;
    // Digits alone are a port, never a host: "24555" gives port 24555, while "0" and "70000" make
    // the value invalid.
    if (allDigits(value)) {
        endpoint.port = portOf(value);
        endpoint.valid = endpoint.port != 0;
        return endpoint;
    }
    Span host = value;
    Span port = {value.text + value.length, 0};
    bool hasPort = false;
    if (value.text[0] == '[') {
        const char *close = findIn(value, ']');
        if (!close)
            return Endpoint{false, {value.text, 0}, 0};
        host = Span{value.text + 1, static_cast<std::size_t>(close - value.text) - 1};
        const char *after = close + 1;
        // For "[::1]:24555", 11 characters long, the host is the 3 between the brackets, rest is 6
        // and the port is the last 5.
        std::size_t rest = value.length - static_cast<std::size_t>(after - value.text);
        if (rest > 0) {
            if (*after != ':')
                return Endpoint{false, {value.text, 0}, 0};
            port = Span{after + 1, rest - 1};
            hasPort = true;
        }
        endpoint.valid = isAddressOf(AF_INET6, host);
    } else if (countIn(value, ':') == 1) {
        const char *colon = findIn(value, ':');
        host = Span{value.text, static_cast<std::size_t>(colon - value.text)};
        port = Span{colon + 1, value.length - host.length - 1};
        hasPort = true;
        endpoint.valid = isHost(host);
    } else {
        // With no colon or several, the whole value is the host. Several can pass only as an IPv6
        // address, because a label holds no colon.
        endpoint.valid = isHost(host);
    }
    endpoint.host = host;
    if (hasPort) {
        endpoint.port = portOf(port);
        // A port that is written but empty or out of range spoils the value, so "host:" does not
        // quietly fall back to a default port.
        endpoint.valid = endpoint.valid && endpoint.port != 0;
    }
    return endpoint;
}

// The flag's name (before its first ":") is name, letter case aside; *value
// is then what follows the ":" (empty without one).
inline bool flagNamed(const Flag &flag, const char *name, Span *value) {
    // Every name begins with an I: most flags are told apart at once.
    if (flag.length < FLAG_NAME_LENGTH || asciiLower(flag.text[0]) != asciiLower(name[0]) ||
        !beginsWithIgnoringCase(flag.text, name, FLAG_NAME_LENGTH))
        return false;
    if (flag.length == FLAG_NAME_LENGTH) {
        *value = Span{flag.text + flag.length, 0};
        return true;
    }
    // Without this, a longer flag that merely starts with the three letters, such as "IBNX", would
    // be taken for the shorter one.
    if (flag.text[FLAG_NAME_LENGTH] != ':')
        return false;
    *value = Span{flag.text + FLAG_NAME_LENGTH + 1, flag.length - FLAG_NAME_LENGTH - 1};
    return true;
}

// The first INA flag that names a host: the entry's default host and port.
Endpoint defaultEndpoint(const char *flags) {
    Flag flag;
    Span value;
    // Only this function's copy of flags moves on, so the caller can walk the same text again from
    // its start.
    while (nextFlag(&flags, &flag)) {
        if (asciiLower(flag.text[0]) != 'i' || !flagNamed(flag, kDefaultHostFlag, &value))
            continue;
        Endpoint endpoint = endpointOf(value);
        // An INA that gives only a port is passed over, and a later one with a host can still be
        // taken.
        if (endpoint.valid && endpoint.host.length > 0)
            return endpoint;
    }
    return Endpoint{false, {flags, 0}, 0};
}

const Service *serviceOf(const Flag &flag, Span *value) {
    if (asciiLower(flag.text[0]) != 'i')
        return nullptr;
    for (const Service &service : kServices) {
        if (flagNamed(flag, service.flag, value))
            return &service;
    }
    return nullptr;
}

} // namespace

bool isDomainName(const char *text) {
    Span span = {text, std::strlen(text)};
    return isHostName(span, 2) || isAddressOf(AF_INET, span);
}

int decodeInternetFlags(const char *flags, const char *systemName,
                        InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES]) {
    // Settled before the loop, so an INA flag also counts for the service flags that stand before
    // it.
    Endpoint fallback = defaultEndpoint(flags);
    if (!fallback.valid && systemName && isDomainName(systemName))
        fallback = Endpoint{true, {systemName, std::strlen(systemName)}, 0};
    int count = 0;
    Flag flag;
    Span value;
    while (count < INTERNET_MAX_ADDRESSES && nextFlag(&flags, &flag)) {
        const Service *service = serviceOf(flag, &value);
        if (!service)
            continue;
        Endpoint endpoint = endpointOf(value);
        if (!endpoint.valid)
            continue;
        Span host = endpoint.host.length > 0 ? endpoint.host : fallback.host;
        // A fallback that was not found has a host of length 0, so this one test covers its
        // absence too.
        if (host.length == 0)
            continue;
        // The flag's own port wins, then the INA's, then the table's:
        // "INA:bbs.example.org,IBN,ITN:2323" gives ports 24554 and 2323, both at bbs.example.org.
        int32_t port = endpoint.port   ? endpoint.port
                       : fallback.port ? fallback.port
                                       : service->defaultPort;
        // count grows only after every test has passed, so the addresses stand without gaps from
        // index 0.
        InternetAddress &address = addresses[count++];
        address.protocol = service->protocol;
        copySpan(address.host, host);
        address.port = port;
    }
    return count;
}
