/*
 * Cuts a net argument into zone, net and domain, then checks the parts; splitting judges nothing,
 * so isNetAddress must pass before the parts are used as numbers.
 */
#include "net_argument.h"

#include <cstring>

#include "kelvra.h"
#include "network_domain.h"
#include "node_address.h"
#include "text_scan.h"

NetAddress splitNetArgument(char *argument) {
    NetAddress address = {nullptr, nullptr, nullptr};
    // The domain goes first, so a colon after the "@" cannot count as the zone's. "234@" gives an
    // empty domain, not NULL.
    if (char *at = std::strchr(argument, '@')) {
        *at = '\0';
        address.domain = at + 1;
    }
    if (!std::strchr(argument, ':')) {
        address.zone = kDefaultZone;
        address.net = argument;
        return address;
    }
    char *cursor = argument;
    address.zone = nextToken(&cursor, ":");
    address.net = nextToken(&cursor, ":");
    return address;
}

int isNetArgument(const char *zone, const char *net) {
    return zone && STRISNUMERIC(zone) && net && STRISNUMERIC(net);
}

int isNetAddress(const NetAddress &address) {
    return isNetArgument(address.zone, address.net) &&
           (!address.domain || isDomainText(address.domain));
}
