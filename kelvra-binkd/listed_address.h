// A system's address as its list writes it, told against what binkd reads:
// binkd takes every zone, net and node number of 0 to 2147483647 and no
// negative one, and a number past the 32-bit range, which the walk clamps,
// would name another system (two such systems would become one).
#ifndef KELVRA_BINKD_LISTED_ADDRESS_H
#define KELVRA_BINKD_LISTED_ADDRESS_H

#include "network_domain.h"
#include "nodelist_entry.h"
#include "nodelist_walk.h"

// The number fields of the Zone line and of the Region or Host line passed,
// as the list writes them.
struct ListedSections {
    char zone[ENTRY_WORK_SIZE], net[ENTRY_WORK_SIZE];
    bool zoneFits, netFits; // a number of 0 to 2147483647
};

enum { LISTED_ADDRESS_SIZE = 3 * ENTRY_WORK_SIZE + DOMAIN_SIZE };

// The sections at a list's start, before its first Zone line: zone 0, net 0.
void startListedSections(ListedSections *sections);

// Follows found's line: a Zone line's number is the zone's and the net's, a
// Region or Host line's the net's.
void followListedSections(ListedSections *sections, const AddressedEntry &found);

// True when binkd can address found's system (of domain's network): its
// zone, net and node each a number of 0 to 2147483647. Else false, its
// address as the list writes it (each number as its field stands) in text.
bool binkdAddresses(const ListedSections &sections, const AddressedEntry &found, const char *domain,
                    char (&text)[LISTED_ADDRESS_SIZE]);

#endif
