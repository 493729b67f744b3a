// The address parser's three forms, 5D addresses among them: a domain
// accepted is always one that names a list's stem safely, and a point is
// read only where a node's address has one.
#include <cstring>
#include <string>

#include "address_parser.h"
#include "network_domain.h"

namespace {

void checkDomain(const FtnAddress &address) {
    if (address.domain[0] && (!isNetworkDomain(address.domain) || std::strchr(address.domain, '/')))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string argument(reinterpret_cast<const char *>(data), size);
    FtnAddress address;
    if (readNodeAddress(argument.c_str(), &address)) {
        checkDomain(address);
        if (address.level < ADDRESS_NODE || (address.level == ADDRESS_POINT) != (address.point > 0))
            __builtin_trap();
    }
    if (readNetAddress(argument.c_str(), &address)) {
        checkDomain(address);
        if (address.level != ADDRESS_NET || address.node != 0 || address.point != 0)
            __builtin_trap();
    }
    if (readAddressSelection(argument.c_str(), &address)) {
        checkDomain(address);
        if (address.level == ADDRESS_POINT || address.zone < 0 || address.net < 0 ||
            address.node < 0)
            __builtin_trap();
    }
    return 0;
}
