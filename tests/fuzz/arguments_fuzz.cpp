// The node address parser and the net argument split.
#include <string>

#include "address.h"
#include "net_argument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string argument(reinterpret_cast<const char *>(data), size);
    NodeAddress address;
    if (parseAddress(argument.c_str(), &address) &&
        (!address.zone || !address.net || !address.node))
        __builtin_trap();
    const char *zone = nullptr;
    const char *net = nullptr;
    splitNetArgument(argument.data(), &zone, &net);
    isNetArgument(zone, net);
    return 0;
}
