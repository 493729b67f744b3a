// One nodelist entry as a line of JSON (JSON Lines), for scripts.
#ifndef COMMON_ENTRY_JSON_H
#define COMMON_ENTRY_JSON_H

#include <cstdint>
#include <cstdio>

// The entry's fields, whole, with underscores already shown as blanks in
// all but the flags.
struct JsonEntry {
    int32_t zone, net, node;
    const char *kind; // "Zone", "Region", "Host", "Hub", "Pvt", "Down", "Hold" or ""
    const char *name, *location, *sysop, *phone, *baud, *flags;
    bool withCountry;
    const char *country; // NULL: none known
};

// Writes entry to out as one JSON object and a line end (withCountry the
// same for every entry of a run): address ("z:n/f"),
// zone, net, node, kind, name, location, sysop, phone, baud (a number when
// all digits), flags (an array), internet (an array of protocol, host and
// port), and country with -c. Nodelist text is read as code page 437.
void writeJsonEntry(FILE *out, const JsonEntry &entry);

#endif
