// One nodelist entry as a line of JSON (JSON Lines), for scripts.
#ifndef OUTPUT_ENTRY_JSON_H
#define OUTPUT_ENTRY_JSON_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "nodelist_entry.h"

// What one JSON line is written from, and nothing else.
struct JsonEntry {
    int32_t zone, net, node;
    const char *domain;         // the network's: "fidonet", or its list's stem
    const NodelistEntry *entry; // its fields as they are to be shown
    bool withCountry;           // -c: a country member, null when unknown
    const char *country;        // NULL: none known
    int32_t point = 0;          // a point's number, zone:net/node being its boss's; 0 for a node
};

// Writes entry to out as one JSON object and a line end: address
// ("z:n/f", a point's "z:n/f.p"), zone, net, node, for a point its number
// (point) and its boss's address with its domain (boss, "z:n/f@domain"),
// domain, kind, name, location, sysop, phone, baud (a number when it is all
// digits and fewer than ten of them), flags (an array), internet (an array
// of protocol, host and port), and country with -c. A text field that is
// valid UTF-8 with a byte above 0x7F is taken as UTF-8; any other is read
// as code page 437.
void writeJsonEntry(FILE *out, const JsonEntry &entry);

// Writes one entry that a nodediff changed in list as one JSON object:
// "list", "change" ("added", "removed" or "changed"), the entry's members as
// writeJsonEntry writes them, and for a changed entry the old one's under
// "was".
void writeJsonChange(FILE *out, const char *list, const char *change, const JsonEntry &entry,
                     const JsonEntry *was);

// A member of a record: a text, or (text NULL) a number.
struct JsonMember {
    const char *name;
    const char *text;
    int32_t number;
};

// Writes one JSON object and a line end to out: members in their order,
// then, when entry is not NULL, "entry", the entry's object as
// writeJsonEntry writes it, and when was is not NULL too, "was", the
// values in was of the fields that differ between the two (kind, name,
// location, sysop, phone, baud and flags, written as in the entry).
void writeJsonRecord(FILE *out, const JsonMember *members, std::size_t count,
                     const JsonEntry *entry, const JsonEntry *was);

#endif
