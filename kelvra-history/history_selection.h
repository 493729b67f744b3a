// The addresses an answer is kept to (zones, nets or nodes, each with or
// without "@domain", read by the nodelist room's parser): what a list of
// them keeps.
#ifndef KELVRA_HISTORY_HISTORY_SELECTION_H
#define KELVRA_HISTORY_HISTORY_SELECTION_H

#include <cstddef>
#include <cstdint>

#include "address_parser.h"

// True when zone:net/node of domain's network is among what the selections
// keep; count 0 keeps everything.
bool selectsAddress(const FtnAddress *selections, std::size_t count, const char *domain,
                    int32_t zone, int32_t net, int32_t node);

// True when the selections keep something of domain's network.
bool selectsAnyOf(const FtnAddress *selections, std::size_t count, const char *domain);

#endif
