#include "address_parser.h"

#include <cstring>
#include <string_view>

#include "text_scan.h"

namespace {

// Splits text at its first "@" into what stands before it (*before) and
// the domain after it, copied into address. False when the domain cannot
// name a network.
bool splitDomain(const char *text, std::string_view *before, FtnAddress *address) {
    const char *at = std::strchr(text, '@');
    *before = std::string_view(text, at ? static_cast<std::size_t>(at - text) : std::strlen(text));
    address->domain[0] = '\0';
    if (!at)
        return true;
    if (!isNetworkDomain(at + 1))
        return false;
    std::memcpy(address->domain, at + 1, std::strlen(at + 1) + 1);
    return true;
}

// Takes the next token of *rest as nextToken takes it: the delimiters
// before it passed over, then the text up to the next delimiter, which is
// consumed (*delimited then true). Empty when nothing is left.
std::string_view takeToken(std::string_view *rest, const char *delimiters,
                           bool *delimited = nullptr) {
    std::size_t start = rest->find_first_not_of(delimiters);
    if (start == std::string_view::npos) {
        *rest = {};
        return {};
    }
    rest->remove_prefix(start);
    std::size_t end = rest->find_first_of(delimiters);
    std::string_view token = rest->substr(0, end);
    rest->remove_prefix(end == std::string_view::npos ? rest->size() : end + 1);
    if (delimited)
        *delimited = end != std::string_view::npos;
    return token;
}

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// The value of text, digits alone, clamped to the 32-bit range.
int32_t digitsValue(std::string_view text) {
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

// A part of a node or net address: a token, all digits.
bool readPart(std::string_view token, int32_t *number) {
    if (token.empty() || !allDigits(token))
        return false;
    *number = digitsValue(token);
    return true;
}

// Reads the point after a node's ".", when one followed it.
void readPoint(std::string_view text, FtnAddress *address) {
    if (text.empty() || !allDigits(text)) {
        address->unreadPoint = true;
        return;
    }
    address->point = digitsValue(text);
    if (address->point != 0)
        address->level = ADDRESS_POINT;
}

// Reads the digits at the start of *text (one at least) as a number of at
// most INT32_MAX, leaving *text after them.
bool readSelectionNumber(std::string_view *text, int32_t *number) {
    std::size_t digits = 0;
    int64_t value = 0;
    for (; digits < text->size() && isAsciiDigit((*text)[digits]); ++digits) {
        value = value * 10 + ((*text)[digits] - '0');
        if (value > INT32_MAX)
            return false;
    }
    if (digits == 0)
        return false;
    *number = static_cast<int32_t>(value);
    text->remove_prefix(digits);
    return true;
}

// True when *text begins with c, which is then consumed.
bool takeCharacter(std::string_view *text, char c) {
    if (text->empty() || text->front() != c)
        return false;
    text->remove_prefix(1);
    return true;
}

} // namespace

bool readNodeAddress(const char *text, FtnAddress *address) {
    FtnAddress read = {};
    std::string_view rest;
    if (!splitDomain(text, &rest, &read) || rest.size() > NODE_ADDRESS_LIMIT)
        return false;
    read.zone = 1;
    if (rest.find(':') != std::string_view::npos && !readPart(takeToken(&rest, ":"), &read.zone))
        return false;
    bool pointFollows = false;
    if (!readPart(takeToken(&rest, "/"), &read.net) ||
        !readPart(takeToken(&rest, ".", &pointFollows), &read.node))
        return false;
    read.level = ADDRESS_NODE;
    if (pointFollows)
        readPoint(rest, &read);
    *address = read;
    return true;
}

bool readNetAddress(const char *text, FtnAddress *address) {
    FtnAddress read = {};
    std::string_view rest;
    if (!splitDomain(text, &rest, &read))
        return false;
    read.level = ADDRESS_NET;
    if (rest.find(':') == std::string_view::npos) {
        // A net alone, in zone 1; the empty text is net 0.
        if (!allDigits(rest))
            return false;
        read.zone = 1;
        read.net = digitsValue(rest);
    } else if (!readPart(takeToken(&rest, ":"), &read.zone) ||
               !readPart(takeToken(&rest, ":"), &read.net)) {
        return false;
    }
    *address = read;
    return true;
}

bool readAddressSelection(const char *text, FtnAddress *address) {
    FtnAddress read = {};
    std::string_view rest;
    if (!splitDomain(text, &rest, &read) || !readSelectionNumber(&rest, &read.zone))
        return false;
    read.level = ADDRESS_ZONE;
    if (takeCharacter(&rest, ':')) {
        read.level = ADDRESS_NET;
        if (!readSelectionNumber(&rest, &read.net))
            return false;
        if (takeCharacter(&rest, '/')) {
            read.level = ADDRESS_NODE;
            if (!readSelectionNumber(&rest, &read.node))
                return false;
        }
    }
    if (!rest.empty())
        return false;
    *address = read;
    return true;
}

bool selectsNetwork(const FtnAddress &selection, const char *domain) {
    return !selection.domain[0] || equalsIgnoringCase(selection.domain, domain);
}

bool selectsNode(const FtnAddress &selection, const char *domain, int32_t zone, int32_t net,
                 int32_t node) {
    if (zone != selection.zone || !selectsNetwork(selection, domain))
        return false;
    return selection.level == ADDRESS_ZONE ||
           (net == selection.net && (selection.level == ADDRESS_NET || node == selection.node));
}
