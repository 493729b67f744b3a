/*
 * Tests an address or a whole network against a list of selections, ending at the first match.
 */
#include "history_selection.h"

bool selectsAddress(const FtnAddress *selections, std::size_t count, const char *domain,
                    int32_t zone, int32_t net, int32_t node) {
    for (std::size_t i = 0; i < count; ++i) {
        if (selectsNode(selections[i], domain, zone, net, node))
            return true;
    }
    // No selection matched, so this is true only for an empty list.
    return count == 0;
}

bool selectsAnyOf(const FtnAddress *selections, std::size_t count, const char *domain) {
    for (std::size_t i = 0; i < count; ++i) {
        if (selectsNetwork(selections[i], domain))
            return true;
    }
    return count == 0;
}
