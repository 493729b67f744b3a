/*
 * Splits an address argument into zone, net and node by cutting up a private copy, which leaves
 * the argument itself untouched. The copy and the domain sit in static buffers that the next call
 * overwrites, so a caller must be done with one address before parsing another.
 */
#include "address.h"

#include <cstring>

#include "kelvra.h"
#include "network_domain.h"
#include "node_address.h"
#include "text_scan.h"

namespace {

enum { ADDRESS_SIZE = 20 }; // 19 characters and the terminator

char working[ADDRESS_SIZE];
char domain[DOMAIN_SIZE];

} // namespace

int parseAddress(const char *argument, NodeAddress *address) {
    const char *at = std::strchr(argument, '@');
    std::size_t length = at ? static_cast<std::size_t>(at - argument) : std::strlen(argument);
    // 19 characters still leave room for the terminator; 20 are refused, not cut.
    if (length >= ADDRESS_SIZE || (at && !isDomainText(at + 1)))
        return 0;
    std::memcpy(working, argument, length);
    working[length] = '\0';
    if (at)
        joinTexts(domain, sizeof domain, at + 1, "");
    char *cursor = working;
    const char *zone = kDefaultZone;
    if (std::strchr(working, ':'))
        zone = nextToken(&cursor, ":");
    const char *net = nextToken(&cursor, "/");
    const char *node = nextToken(&cursor, ".");
    if (!node || !net || !zone || !STRISNUMERIC(node) || !STRISNUMERIC(net) ||
        !VALIDADDRESS(zone, net, node))
        return 0;
    *address = NodeAddress{zone, net, node, at ? domain : nullptr};
    return 1;
}
