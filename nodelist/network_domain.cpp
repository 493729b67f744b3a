/*
 * Turns a list's stem into its network's domain and back, through the one pair of names that
 * differ; other names stand for themselves, so a new exception has to be put in both directions.
 */
#include "network_domain.h"

#include <cstring>

#include "text_scan.h"

namespace {

const char kFidonetDomain[] = "fidonet";
const char kFidonetStem[] = "nodelist";

} // namespace

bool isNetworkDomain(const char *text) {
    std::size_t length = std::strlen(text);
    if (length == 0 || length >= DOMAIN_SIZE)
        return false;
    for (const char *p = text; *p; ++p) {
        if (!isAsciiLetter(*p) && !isAsciiDigit(*p) && *p != '-' && *p != '_')
            return false;
    }
    return true;
}

void domainOfStem(const char *stem, char (&domain)[DOMAIN_SIZE]) {
    const char *name = equalsIgnoringCase(stem, kFidonetStem) ? kFidonetDomain : stem;
    std::size_t length = 0;
    // Stops at 63 characters: a longer stem is cut, not refused.
    for (; name[length] && length + 1 < DOMAIN_SIZE; ++length)
        domain[length] = asciiLower(name[length]);
    domain[length] = '\0';
}

const char *stemOfDomain(const char *domain) {
    return equalsIgnoringCase(domain, kFidonetDomain) ? kFidonetStem : domain;
}
