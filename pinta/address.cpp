#include "address.h"

#include <cstring>

#include "kelvra.h"
#include "text_scan.h"

namespace {

enum { ADDRESS_SIZE = 20 }; // 19 characters and the terminator

char working[ADDRESS_SIZE];
char defaultZone[] = "1";

} // namespace

int parseAddress(const char *argument, NodeAddress *address) {
    std::size_t length = strnlen(argument, ADDRESS_SIZE);
    if (length >= ADDRESS_SIZE)
        return 0;
    std::memcpy(working, argument, length + 1);
    char *cursor = working;
    const char *zone = defaultZone;
    if (std::strchr(working, ':'))
        zone = nextToken(&cursor, ":");
    const char *net = nextToken(&cursor, "/");
    const char *node = nextToken(&cursor, ".");
    if (!node || !net || !zone || !STRISNUMERIC(node) || !STRISNUMERIC(net) ||
        !VALIDADDRESS(zone, net, node))
        return 0;
    *address = NodeAddress{zone, net, node};
    return 1;
}
