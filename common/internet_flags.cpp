#include "internet_flags.h"

#include <cstring>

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

enum { PORT_TEXT_SIZE = 16 };

// The flag's name (before its first ":") compared with name, letter case aside.
bool flagNamed(const char *flag, std::size_t length, const char *name) {
    std::size_t nameLength = std::strlen(name);
    if (length < nameLength || (length > nameLength && flag[nameLength] != ':'))
        return false;
    for (std::size_t i = 0; i < nameLength; ++i) {
        if (asciiLower(flag[i]) != asciiLower(name[i]))
            return false;
    }
    return true;
}

bool allDigits(const char *text, std::size_t length) {
    if (length == 0)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
    }
    return true;
}

int32_t portOf(const char *text, std::size_t length) {
    char digits[PORT_TEXT_SIZE];
    if (length >= sizeof digits)
        length = sizeof digits - 1;
    std::memcpy(digits, text, length);
    digits[length] = '\0';
    return leadingDecimal(digits);
}

void copyHost(char (&host)[INTERNET_HOST_SIZE], const char *text, std::size_t length) {
    if (length >= INTERNET_HOST_SIZE)
        length = INTERNET_HOST_SIZE - 1;
    std::memcpy(host, text, length);
    host[length] = '\0';
}

// Splits the value after "FLAG:" into a host and a port; either may be absent.
void splitValue(const char *value, std::size_t length, InternetAddress *address) {
    if (length == 0)
        return;
    if (allDigits(value, length)) {
        address->port = portOf(value, length);
        return;
    }
    const char *end = value + length;
    const char *hostEnd;
    if (value[0] == '[') {
        const char *close = static_cast<const char *>(std::memchr(value, ']', length));
        hostEnd = close ? close + 1 : end;
    } else {
        const char *colon = static_cast<const char *>(std::memchr(value, ':', length));
        hostEnd = colon ? colon : end;
    }
    copyHost(address->host, value, static_cast<std::size_t>(hostEnd - value));
    if (hostEnd < end && *hostEnd == ':' &&
        allDigits(hostEnd + 1, static_cast<std::size_t>(end - hostEnd - 1)))
        address->port = portOf(hostEnd + 1, static_cast<std::size_t>(end - hostEnd - 1));
}

// The host of the entry's first INA flag, or "".
void defaultHost(const char *flags, char (&host)[INTERNET_HOST_SIZE]) {
    host[0] = '\0';
    for (const char *flag = flags; *flag;) {
        std::size_t length = std::strcspn(flag, ",");
        if (length > 4 && flagNamed(flag, length, "INA")) {
            copyHost(host, flag + 4, length - 4);
            return;
        }
        flag += length;
        if (*flag == ',')
            ++flag;
    }
}

} // namespace

bool isDomainName(const char *text) {
    std::size_t length = std::strlen(text);
    if (length == 0 || length >= INTERNET_HOST_SIZE || text[0] == '.' || text[0] == '-' ||
        text[length - 1] == '.' || text[length - 1] == '-')
        return false;
    bool dot = false;
    for (const char *p = text; *p; ++p) {
        if (*p == '.')
            dot = true;
        else if (!isAsciiDigit(*p) && !isAsciiLetter(*p) && *p != '-')
            return false;
    }
    return dot;
}

int decodeInternetFlags(const char *flags, const char *systemName,
                        InternetAddress (&addresses)[INTERNET_MAX_ADDRESSES]) {
    char fallback[INTERNET_HOST_SIZE];
    defaultHost(flags, fallback);
    if (!fallback[0] && systemName && isDomainName(systemName))
        copyHost(fallback, systemName, std::strlen(systemName));
    int count = 0;
    for (const char *flag = flags; *flag && count < INTERNET_MAX_ADDRESSES;) {
        std::size_t length = std::strcspn(flag, ",");
        for (const Service &service : kServices) {
            if (!flagNamed(flag, length, service.flag))
                continue;
            InternetAddress &address = addresses[count];
            address = InternetAddress{service.protocol, "", service.defaultPort};
            std::size_t name = std::strlen(service.flag);
            if (length > name)
                splitValue(flag + name + 1, length - name - 1, &address);
            if (!address.host[0])
                copyHost(address.host, fallback, std::strlen(fallback));
            if (address.host[0])
                ++count;
            break;
        }
        flag += length;
        if (*flag == ',')
            ++flag;
    }
    return count;
}
