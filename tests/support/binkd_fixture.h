// The lists and expected lines of kelvra-binkd's tests: a list as
// distributed with the CRC its text gives, its header, and the two comment
// lines of a network's list.
#ifndef TESTS_BINKD_FIXTURE_H
#define TESTS_BINKD_FIXTURE_H

#include <string>

#include "program_run.h"
#include "update_fixture.h"

// A list as distributed, its header's CRC the one its text gives.
inline std::string listText(const std::string &text) {
    return withItsCrc(nodelistText(text));
}

inline std::string header(const std::string &network, const std::string &day) {
    return ";A " + network + " Nodelist for Friday, December 18, 2026 -- Day number " + day +
           " : 12345\n";
}

// The comment lines of a list named list (as its file is named) of domain's
// network, with the systems written and those left out without a host.
inline std::string comments(const std::string &list, const std::string &domain, int systems,
                            int zone, int hostless = 0) {
    return "# binkd node lines from " + list + " (" + domain + "): " + std::to_string(systems) +
           (systems == 1 ? " system" : " systems") +
           (hostless ? ", " + std::to_string(hostless) + " without a host left out" : "") +
           "\n# domain " + domain + " <outbound> " + std::to_string(zone) + "\n";
}

#endif
