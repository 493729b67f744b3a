#include "internet_flags.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstring>
#include <string_view>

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

void copyText(char (&target)[INTERNET_HOST_SIZE], std::string_view span) {
    std::size_t length = std::min(span.size(), std::size_t{INTERNET_HOST_SIZE - 1});
    std::memcpy(target, span.data(), length);
    target[length] = '\0';
}

bool isAddressOf(int family, std::string_view span) {
    char text[INTERNET_HOST_SIZE];
    if (span.size() >= sizeof text)
        return false;
    copyText(text, span);
    unsigned char address[sizeof(struct in6_addr)];
    return inet_pton(family, text, address) == 1;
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

bool isHost(std::string_view span) {
    return isHostName(span, 1) || isAddressOf(AF_INET, span) || isAddressOf(AF_INET6, span);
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

// What a flag's name (its three letters before ":" or its end, letter case
// aside) makes it: a protocol flag (*service), the INA flag or neither;
// *value is then what follows the ":" (empty without one).
FlagName flagNameOf(std::string_view flag, std::string_view *value, const Service **service) {
    if (flag.size() < FLAG_NAME_LENGTH || asciiLower(flag[0]) != 'i' ||
        (flag.size() > FLAG_NAME_LENGTH && flag[FLAG_NAME_LENGTH] != ':'))
        return FLAG_OTHER;
    char second = asciiLower(flag[1]), third = asciiLower(flag[2]);
    *value = flag;
    value->remove_prefix(flag.size() == FLAG_NAME_LENGTH ? FLAG_NAME_LENGTH : FLAG_NAME_LENGTH + 1);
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
    std::string_view span = text;
    return isHostName(span, 2) || isAddressOf(AF_INET, span);
}

namespace {

// Adds the address that a protocol flag gives, if any.
void addAddress(const Service &service, std::string_view value, const Endpoint &fallback,
                InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES], int *count) {
    Endpoint endpoint = endpointOf(value);
    if (!endpoint.valid)
        return;
    std::string_view host = !endpoint.host.empty() ? endpoint.host : fallback.host;
    if (host.empty())
        return;
    InternetAddress &address = addresses[(*count)++];
    address.protocol = service.protocol;
    copyText(address.host, host);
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
    // (Pointer and length, so that the array needs no initializing.)
    struct Found {
        const Service *service;
        const char *value;
        std::size_t length;
    } found[MAX_FLAGS];
    std::size_t services = 0;
    const char *unkept = nullptr; // where the protocol flags not kept begin
    Endpoint fallback = {false, {}, 0};
    std::string_view flag, value;
    for (const char *cursor = flags; nextFlag(&cursor, &flag);) {
        const Service *service = nullptr;
        FlagName name = flagNameOf(flag, &value, &service);
        if (name == FLAG_DEFAULT_HOST && !fallback.valid) {
            Endpoint endpoint = endpointOf(value);
            if (endpoint.valid && !endpoint.host.empty())
                fallback = endpoint;
        } else if (name == FLAG_SERVICE) {
            if (services < MAX_FLAGS)
                found[services++] = {service, value.data(), value.size()};
            else if (!unkept)
                unkept = flag.data();
        }
    }
    if (!fallback.valid && systemName && isDomainName(systemName))
        fallback = Endpoint{true, systemName, 0};
    int count = 0;
    for (std::size_t i = 0; i < services && count < INTERNET_MAX_ADDRESSES; ++i)
        addAddress(*found[i].service, std::string_view(found[i].value, found[i].length), fallback,
                   addresses, &count);
    while (unkept && count < INTERNET_MAX_ADDRESSES && nextFlag(&unkept, &flag)) {
        const Service *service = nullptr;
        if (flagNameOf(flag, &value, &service) == FLAG_SERVICE)
            addAddress(*service, value, fallback, addresses, &count);
    }
    return count;
}
