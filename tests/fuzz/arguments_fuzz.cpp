// The node address parser and the net argument split, 5D addresses among
// them: a domain accepted is always one that names a list's stem safely.
#include <cstring>
#include <string>

#include "address.h"
#include "net_argument.h"
#include "network_domain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string argument(reinterpret_cast<const char *>(data), size);
    NodeAddress address;
    if (parseAddress(argument.c_str(), &address)) {
        if (!address.zone || !address.net || !address.node)
            __builtin_trap();
        if (address.domain && (!isDomainText(address.domain) || std::strchr(address.domain, '/')))
            __builtin_trap();
    }
    NetAddress net = splitNetArgument(argument.data());
    if (isNetAddress(net) && net.domain && std::strchr(net.domain, '/'))
        __builtin_trap();
    return 0;
}
