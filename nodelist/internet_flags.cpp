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

const Service kServices[] = {
    {"IBN", "binkp", 24554}, {"IFC", "ifcico", 60179}, {"ITN", "telnet", 23},
    {"IVM", "vmodem", 3141}, {"IFT", "ftp", 21},
};

const char kDefaultHostFlag[] = "INA";

enum {
    // The protocol flags kept from one walk: more than an entry's flags
    // field holds.
    MAX_FLAGS = 128,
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
    copySpan(text, span);
    unsigned char address[sizeof(struct in6_addr)];
    return inet_pton(family, text, address) == 1;
}

// The characters of a host name's labels: letters, digits and "-".
struct LabelCharacters {
    bool of[256];
    constexpr LabelCharacters() noexcept : of{} {
        for (int c = 0; c < 256; ++c)
            of[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-';
    }
};

constexpr LabelCharacters kLabelCharacters;

// A host name of at least minimumLabels labels (1 to 63 characters each,
// no "-" first or last) whose last label is not all digits: every label
// checked in one pass over the name.
bool isHostName(Span span, std::size_t minimumLabels) {
    if (span.length == 0 || span.length > MAX_DOMAIN_LENGTH)
        return false;
    std::size_t labels = 0, start = 0;
    for (std::size_t i = 0;; ++i) {
        if (i < span.length && span.text[i] != '.') {
            if (!kLabelCharacters.of[static_cast<unsigned char>(span.text[i])])
                return false;
            continue;
        }
        std::size_t length = i - start;
        if (length == 0 || length > MAX_LABEL_LENGTH || span.text[start] == '-' ||
            span.text[i - 1] == '-')
            return false;
        ++labels;
        if (i == span.length)
            break;
        start = i + 1;
    }
    return labels >= minimumLabels && !allDigits(Span{span.text + start, span.length - start});
}

bool isHost(Span span) {
    return isHostName(span, 1) || isAddressOf(AF_INET, span) || isAddressOf(AF_INET6, span);
}

// Reads a flag's value: "host", "port", "host:port", "[ipv6]", "[ipv6]:port"
// or a bare IPv6 address, taken whole.
Endpoint endpointOf(Span value) {
    Endpoint endpoint = {true, {value.text, 0}, 0};
    value = withoutScheme(value);
    if (value.length == 0)
        return endpoint;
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

// What a flag's name (its three letters before ":" or its end, letter case
// aside) makes it: a protocol flag (*service), the INA flag or neither;
// *value is then what follows the ":" (empty without one).
FlagName flagNameOf(const Flag &flag, Span *value, const Service **service) {
    if (flag.length < FLAG_NAME_LENGTH || asciiLower(flag.text[0]) != 'i' ||
        (flag.length > FLAG_NAME_LENGTH && flag.text[FLAG_NAME_LENGTH] != ':'))
        return FLAG_OTHER;
    char second = asciiLower(flag.text[1]), third = asciiLower(flag.text[2]);
    *value = flag.length == FLAG_NAME_LENGTH
                 ? Span{flag.text + flag.length, 0}
                 : Span{flag.text + FLAG_NAME_LENGTH + 1, flag.length - FLAG_NAME_LENGTH - 1};
    if (second == asciiLower(kDefaultHostFlag[1]) && third == asciiLower(kDefaultHostFlag[2]))
        return FLAG_DEFAULT_HOST;
    for (const Service &known : kServices) {
        if (second == asciiLower(known.flag[1]) && third == asciiLower(known.flag[2])) {
            *service = &known;
            return FLAG_SERVICE;
        }
    }
    return FLAG_OTHER;
}

} // namespace

bool isDomainName(const char *text) {
    Span span = {text, std::strlen(text)};
    return isHostName(span, 2) || isAddressOf(AF_INET, span);
}

namespace {

// Adds the address that a protocol flag gives, if any.
void addAddress(const Service &service, Span value, const Endpoint &fallback,
                InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES], int *count) {
    Endpoint endpoint = endpointOf(value);
    if (!endpoint.valid)
        return;
    Span host = endpoint.host.length > 0 ? endpoint.host : fallback.host;
    if (host.length == 0)
        return;
    InternetAddress &address = addresses[(*count)++];
    address.protocol = service.protocol;
    copySpan(address.host, host);
    address.port = endpoint.port   ? endpoint.port
                   : fallback.port ? fallback.port
                                   : service.defaultPort;
}

} // namespace

int decodeInternetFlags(const char *flags, const char *systemName,
                        InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES]) {
    // One walk over the flags: the protocol flags in order (those past the
    // first MAX_FLAGS walked again), and the first INA flag that names a
    // host, the default host and port of them all.
    struct Found {
        const Service *service;
        Span value;
    } found[MAX_FLAGS];
    std::size_t services = 0;
    const char *unkept = nullptr; // where the protocol flags not kept begin
    Endpoint fallback = {false, {flags, 0}, 0};
    Flag flag;
    Span value;
    for (const char *cursor = flags; nextFlag(&cursor, &flag);) {
        const Service *service = nullptr;
        FlagName name = flagNameOf(flag, &value, &service);
        if (name == FLAG_DEFAULT_HOST && !fallback.valid) {
            Endpoint endpoint = endpointOf(value);
            if (endpoint.valid && endpoint.host.length > 0)
                fallback = endpoint;
        } else if (name == FLAG_SERVICE) {
            if (services < MAX_FLAGS)
                found[services++] = {service, value};
            else if (!unkept)
                unkept = flag.text;
        }
    }
    if (!fallback.valid && systemName && isDomainName(systemName))
        fallback = Endpoint{true, {systemName, std::strlen(systemName)}, 0};
    int count = 0;
    for (std::size_t i = 0; i < services && count < INTERNET_MAX_ADDRESSES; ++i)
        addAddress(*found[i].service, found[i].value, fallback, addresses, &count);
    while (unkept && count < INTERNET_MAX_ADDRESSES && nextFlag(&unkept, &flag)) {
        const Service *service = nullptr;
        if (flagNameOf(flag, &value, &service) == FLAG_SERVICE)
            addAddress(*service, value, fallback, addresses, &count);
    }
    return count;
}
