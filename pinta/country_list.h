// The country list of -c: country codes, the leading numbers of phone fields,
// and their names.
#ifndef PINTA_COUNTRY_LIST_H
#define PINTA_COUNTRY_LIST_H

#include <cstdint>

enum {
    COUNTRY_TABLE_SIZE = 256,
    COUNTRY_NAME_SIZE = 80,  // 79 characters and the terminator
    COUNTRY_LINE_SIZE = 256, // the list is read 255 characters at a time
};

struct CountryEntry {
    int32_t code;                 // 0 when the line gives none
    char name[COUNTRY_NAME_SIZE]; // underscores stand for blanks
};

// Reads the list countryFile ("country.lst" when NULL, or, when the current
// directory holds none, the list installed with the program) into the
// table: one entry per line that does not begin with ";", scanned as
// "%d %s", until the end of the file or 256 entries. Ends the program with
// STATUS_NO_COUNTRY_LIST when the list cannot be opened.
void loadCountryList(const char *countryFile);

// The first entry whose code is the leading number of phone, or NULL.
CountryEntry *findCountry(const char *phone);

// Scans one list line into entry: the code and the name as "%d %s" would,
// the name cut to 79 characters. What the line does not give stays empty.
void scanCountryLine(const char *line, CountryEntry *entry);

#endif
