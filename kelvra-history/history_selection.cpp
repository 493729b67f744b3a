#include "history_selection.h"

#include <cstring>

#include "text_scan.h"

namespace {

enum { PARTS = 3 }; // zone, net, node

// The number of the digits in [from, to), at least one and at most
// INT32_MAX, or -1.
int32_t partNumber(const char *from, const char *to) {
    if (from == to)
        return -1;
    int64_t value = 0;
    for (const char *p = from; p < to; ++p) {
        if (!isAsciiDigit(*p) || (value = value * 10 + (*p - '0')) > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(value);
}

bool selects(const AddressSelection &selection, const char *domain, int32_t zone, int32_t net,
             int32_t node) {
    if (zone != selection.zone || !selectsNetwork(selection, domain))
        return false;
    return selection.level == SELECT_ZONE ||
           (net == selection.net && (selection.level == SELECT_NET || node == selection.node));
}

} // namespace

bool parseSelection(const char *text, AddressSelection *selection) {
    *selection = AddressSelection{};
    const char *end = std::strchr(text, '@');
    if (end && !(std::strlen(end + 1) < sizeof selection->domain &&
                 joinTexts(selection->domain, sizeof selection->domain, end + 1, "") &&
                 isDomainText(selection->domain)))
        return false;
    if (!end)
        end = text + std::strlen(text);
    // Each part ends at the separator that the next one begins with.
    static const char kSeparators[PARTS] = {':', '/', '\0'};
    int32_t *numbers[PARTS] = {&selection->zone, &selection->net, &selection->node};
    const char *from = text;
    for (int part = 0; part < PARTS; ++part) {
        const char *stop = from;
        while (stop < end && *stop != kSeparators[part])
            ++stop;
        if ((*numbers[part] = partNumber(from, stop)) < 0)
            return false;
        selection->level = static_cast<SelectionLevel>(part);
        if (stop == end)
            return true;
        from = stop + 1;
    }
    return false;
}

bool selectsNetwork(const AddressSelection &selection, const char *domain) {
    return !selection.domain[0] || equalsIgnoringCase(selection.domain, domain);
}

bool selectsAddress(const AddressSelection *selections, std::size_t count, const char *domain,
                    int32_t zone, int32_t net, int32_t node) {
    if (count == 0)
        return true;
    for (std::size_t i = 0; i < count; ++i) {
        if (selects(selections[i], domain, zone, net, node))
            return true;
    }
    return false;
}

bool selectsAnyOf(const AddressSelection *selections, std::size_t count, const char *domain) {
    if (count == 0)
        return true;
    for (std::size_t i = 0; i < count; ++i) {
        if (selectsNetwork(selections[i], domain))
            return true;
    }
    return false;
}
