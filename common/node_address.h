// A node's full address as text, "zone:net/node".
#ifndef COMMON_NODE_ADDRESS_H
#define COMMON_NODE_ADDRESS_H

#include <cstdint>
#include <cstdio>

enum { ADDRESS_TEXT_SIZE = 48 }; // three 32-bit numbers, a colon and a slash

inline void formatAddress(char (&text)[ADDRESS_TEXT_SIZE], int32_t zone, int32_t net,
                          int32_t node) {
    std::snprintf(text, sizeof text, "%d:%d/%d", zone, net, node);
}

#endif
