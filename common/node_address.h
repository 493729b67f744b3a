// A node's full address as text, "zone:net/node".
#ifndef COMMON_NODE_ADDRESS_H
#define COMMON_NODE_ADDRESS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum { ADDRESS_TEXT_SIZE = 48 }; // three 32-bit numbers, a colon and a slash

inline void formatAddress(char (&text)[ADDRESS_TEXT_SIZE], int32_t zone, int32_t net,
                          int32_t node) {
    std::snprintf(text, sizeof text, "%d:%d/%d", zone, net, node);
}

// The same with "@domain" after it (none for a NULL domain), in a buffer of
// Size bytes.
template <std::size_t Size>
void formatAddress(char (&text)[Size], int32_t zone, int32_t net, int32_t node,
                   const char *domain) {
    static_assert(Size >= ADDRESS_TEXT_SIZE, "room for the address");
    int length = std::snprintf(text, Size, "%d:%d/%d", zone, net, node);
    if (domain && length > 0 && static_cast<std::size_t>(length) < Size)
        std::snprintf(text + length, Size - static_cast<std::size_t>(length), "@%s", domain);
}

#endif
