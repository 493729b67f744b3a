// The one splitting rule for nodelist data lines.
#ifndef COMMON_NODE_FIELDS_H
#define COMMON_NODE_FIELDS_H

#include <cstddef>

#include "kelvra.h"
#include "text_scan.h"

// A line is split in a work copy of its first 255 characters.
enum { NODE_WORK_SIZE = 256 };

// The fields of a data line, each a text inside the work copy, or NULL when
// the line does not supply it (and then neither any field after it).
struct NodeFields {
    char *keyword; // NULL also when the first token is the node number
    char *number;
    char *name;
    char *location;
    char *sysop;
    char *phone;
    char *baud;
    char *flags;
};

// Splits line as the nodelist tools do: the first seven fields are tokens
// between commas, a run of commas counting as one and leading commas
// skipped; a first token of digits only is the node number, any other is the
// keyword and the number follows it. The flags are the rest of the line after
// the comma that ends the baud, commas and all. No field keeps the line end.
void splitNodeFields(const char *line, char (&work)[NODE_WORK_SIZE], NodeFields *fields);

// Stores text with its underscores turned into blanks (CLEAN, in place),
// cut to the field; an absent text leaves the field empty.
template <std::size_t Size> void setCleanField(char (&field)[Size], char *text) {
    setField(field, text ? CLEAN(text) : nullptr);
}

// Stores fields into the record of either program, each text cut to its
// field: underscores become blanks in all but the flags.
template <typename Record> void storeNodeFields(Record &record, const NodeFields &fields) {
    setCleanField(record.node, fields.number);
    setCleanField(record.name, fields.name);
    setCleanField(record.location, fields.location);
    setCleanField(record.sysop, fields.sysop);
    setCleanField(record.phone, fields.phone);
    setCleanField(record.baud, fields.baud);
    setField(record.flags, fields.flags);
}

#endif
