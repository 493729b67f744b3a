#include "country_list.h"

#include <cstdlib>
#include <cstring>

#include "file_error.h"
#include "lookup_settings.h"
#include "nodelist_session.h"
#include "text_input.h"
#include "text_scan.h"

namespace {

const char kDefaultList[] = "country.lst";

struct CountryTable {
    CountryEntry entries[COUNTRY_TABLE_SIZE];
    int filled;
};

CountryTable table;

const char *skipSpace(const char *at) {
    while (isScanSpace(*at))
        ++at;
    return at;
}

} // namespace

void scanCountryLine(const char *line, CountryEntry *entry) {
    *entry = CountryEntry{};
    const char *at = skipSpace(line);
    if (!scanDecimal(&at, &entry->code))
        return;
    at = skipSpace(at);
    std::size_t length = 0;
    while (at[length] && !isScanSpace(at[length]))
        ++length;
    if (length > COUNTRY_NAME_SIZE - 1)
        length = COUNTRY_NAME_SIZE - 1;
    std::memcpy(entry->name, at, length);
}

void loadCountryList(const char *countryFile) {
    static TextInput list;
    const char *name = countryFile ? countryFile : kDefaultList;
    table = CountryTable{};
    TextOpenResult opened = openTextInput(&list, name, reportReadError);
    if (opened != TEXT_OPENED) {
        if (opened == TEXT_NOT_REGULAR)
            reportNotRegularFile(name);
        else
            reportFileError(name);
        std::exit(STATUS_NO_COUNTRY_LIST);
    }
    char line[COUNTRY_LINE_SIZE];
    do {
        if (readTextLine(&list, line, sizeof line) && !isCommentLine(line))
            scanCountryLine(line, &table.entries[table.filled++]);
    } while (!textInputAtEnd(&list) && table.filled < COUNTRY_TABLE_SIZE);
    lookupSettings.countryReadFailed = list.error != 0;
    closeTextInput(&list);
}

CountryEntry *findCountry(const char *phone) {
    int32_t code = leadingDecimal(phone);
    for (int i = 0; i < table.filled; ++i) {
        if (table.entries[i].code == code)
            return &table.entries[i];
    }
    return nullptr;
}
