/*
 * Parses an address argument from left to right and matches systems against the result. The level
 * records how many of the numbers were given, and selectsNode compares only those. An empty domain
 * matches every network.
 */
#include "node_selection.h"

#include <cstring>

#include "text_scan.h"

namespace {

// Reads the digits at *at (one at least) as a number of at most INT32_MAX,
// leaving *at after them.
bool readNumber(const char **at, int32_t *number) {
    const char *p = *at;
    int64_t value = 0;
    for (; isAsciiDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Tested after each digit, so the 64-bit value stays below 21474836480 and cannot
        // overflow.
        if (value > INT32_MAX)
            return false;
    }
    // No digit was read, which refuses texts such as "2:" or ":5020".
    if (p == *at)
        return false;
    *number = static_cast<int32_t>(value);
    *at = p;
    return true;
}

} // namespace

bool parseNodeSelection(const char *text, NodeSelection *selection) {
    *selection = NodeSelection{};
    const char *at = std::strchr(text, '@');
    if (at) {
        std::size_t length = std::strlen(at + 1);
        // Leaves room for the terminator, which the copy below includes.
        if (length >= sizeof selection->domain)
            return false;
        std::memcpy(selection->domain, at + 1, length + 1);
        if (!isDomainText(selection->domain))
            return false;
    }
    const char *end = at ? at : text + std::strlen(text);
    const char *p = text;
    selection->level = SELECT_ZONE;
    if (!readNumber(&p, &selection->zone))
        return false;
    if (p < end && *p == ':') {
        ++p;
        selection->level = SELECT_NET;
        if (!readNumber(&p, &selection->net))
            return false;
        if (p < end && *p == '/') {
            ++p;
            selection->level = SELECT_NODE;
            if (!readNumber(&p, &selection->node))
                return false;
        }
    }
    // Anything left over refuses the text: "2:5020x" stops at the "x", and "2/5" at the "/". The
    // selection may be partly filled by then, so it counts only on true.
    return p == end;
}

bool selectsNetwork(const NodeSelection &selection, const char *domain) {
    return !selection.domain[0] || equalsIgnoringCase(selection.domain, domain);
}

bool selectsNode(const NodeSelection &selection, const char *domain, int32_t zone, int32_t net,
                 int32_t node) {
    if (zone != selection.zone || !selectsNetwork(selection, domain))
        return false;
    // The zone already matches here. "2:5020" thus takes 2:5020/1042 but not 2:5030/1042.
    return selection.level == SELECT_ZONE ||
           (net == selection.net && (selection.level == SELECT_NET || node == selection.node));
}
