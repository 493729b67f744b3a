// A node's full address: its text, "zone:net/node" (a point's
// "zone:net/node.point"), and the zone of an address written without one.
#ifndef NODELIST_NODE_ADDRESS_H
#define NODELIST_NODE_ADDRESS_H

#include <cstddef>
#include <cstdint>

#include "text_builder.h"

enum { ADDRESS_TEXT_SIZE = 48 }; // four 32-bit numbers, a colon, a slash and a dot

// The zone of an address that names none (a net alone, or net/node).
inline constexpr char kDefaultZone[] = "1";

// The address of point (none for 0) of zone:net/node with "@domain" after
// it (none for a NULL domain).
inline void appendPointAddress(TextBuilder *builder, int32_t zone, int32_t net, int32_t node,
                               int32_t point, const char *domain = nullptr) {
    appendDecimal(builder, zone);
    appendBytes(builder, ":", 1);
    appendDecimal(builder, net);
    appendBytes(builder, "/", 1);
    appendDecimal(builder, node);
    if (point) {
        appendBytes(builder, ".", 1);
        appendDecimal(builder, point);
    }
    if (domain) {
        appendBytes(builder, "@", 1);
        appendText(builder, domain);
    }
}

// The node's address with "@domain" after it (none for a NULL domain).
inline void appendAddress(TextBuilder *builder, int32_t zone, int32_t net, int32_t node,
                          const char *domain = nullptr) {
    appendPointAddress(builder, zone, net, node, 0, domain);
}

// The same in a buffer of Size bytes.
template <std::size_t Size>
void formatPointAddress(char (&text)[Size], int32_t zone, int32_t net, int32_t node, int32_t point,
                        const char *domain = nullptr) {
    static_assert(Size >= ADDRESS_TEXT_SIZE, "room for the address");
    TextBuilder builder = textBuilderOf(text);
    appendPointAddress(&builder, zone, net, node, point, domain);
}

template <std::size_t Size>
void formatAddress(char (&text)[Size], int32_t zone, int32_t net, int32_t node,
                   const char *domain = nullptr) {
    formatPointAddress(text, zone, net, node, 0, domain);
}

#endif
