// The domain that names a network in a 5D address: its list's stem, and
// "fidonet" for FidoNet's own "nodelist".
#ifndef NODELIST_NETWORK_DOMAIN_H
#define NODELIST_NETWORK_DOMAIN_H

enum { DOMAIN_SIZE = 64 }; // a domain of at most 63 characters and its terminator

// True when text can name an FTN network, as the "@domain" of a 5D
// address does: 1 to 63 letters, digits, "-" or "_".
bool isNetworkDomain(const char *text);

// The domain of a list's stem: "fidonet" for "nodelist", else the stem in
// lower case.
void domainOfStem(const char *stem, char (&domain)[DOMAIN_SIZE]);

// The stem of domain's lists: "nodelist" for "fidonet" (any letter case),
// else the domain itself.
const char *stemOfDomain(const char *domain);

#endif
