/*
 * Loads the country list into one static table and finds entries in it by the leading number of a
 * phone field. loadCountryList clears the table, opens the list and passes each line that is no
 * comment to scanCountryLine; findCountry then searches what was filled, so loading has to come
 * first.
 */
#include "country_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "failure_report.h"
#include "lookup_settings.h"
#include "nodelist_session.h"
#include "program_file.h"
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
    // The name ends at the first blank and the rest of the line is ignored: "49 West_Germany x"
    // gives 49 and "West_Germany".
    while (at[length] && !isScanSpace(at[length]))
        ++length;
    if (length > COUNTRY_NAME_SIZE - 1)
        length = COUNTRY_NAME_SIZE - 1;
    // No terminator is copied; the cleared entry supplies it, as at most 79 of its 80 bytes are
    // written.
    std::memcpy(entry->name, at, length);
}

namespace {

// The list installed with the program, when no list is named and the
// current directory holds none: true with it open.
bool openInstalledList(TextInput *list, TextOpenResult *opened) {
    static char path[KELVRA_PATH_MAX];
    if (!besideProgram(KELVRA_INSTALLED_COUNTRY_LIST, path, sizeof path))
        return false;
    int error = errno;
    // The caller's result changes only on success, so a failure here still leads to the report
    // about the default list.
    TextOpenResult installed = openTextInput(list, path, reportReadError);
    if (installed != TEXT_OPENED) {
        errno = error;
        return false;
    }
    *opened = installed;
    return true;
}

} // namespace

void loadCountryList(const char *countryFile) {
    static TextInput list;
    const char *name = countryFile ? countryFile : kDefaultList;
    table = CountryTable{};
    TextOpenResult opened = openTextInput(&list, name, reportReadError);
    // Only a missing default list falls back; a named list, or one that exists but cannot be
    // opened, ends the program.
    if (opened == TEXT_OPEN_FAILED && errno == ENOENT && !countryFile)
        openInstalledList(&list, &opened);
    if (opened != TEXT_OPENED) {
        if (opened == TEXT_NOT_REGULAR)
            reportNotRegularFile(name);
        else
            reportFileError(name);
        std::exit(STATUS_NO_COUNTRY_LIST);
    }
    char line[COUNTRY_LINE_SIZE];
    do {
        // A line without a code takes a slot too, with code 0, and counts towards the 256.
        if (readTextLine(&list, line, sizeof line) && !isCommentLine(line))
            scanCountryLine(line, &table.entries[table.filled++]);
    } while (!textInputAtEnd(&list) && table.filled < COUNTRY_TABLE_SIZE);
    // A failed read does not end the run: the entries read so far stay usable and the flag records
    // the failure.
    lookupSettings.countryReadFailed = list.error != 0;
    closeTextInput(&list);
}

// The whole leading number must match: 49-30-555 gives 49, which an entry for 4 does not satisfy.
// The result points into the table and holds until the next load.
CountryEntry *findCountry(const char *phone) {
    int32_t code = leadingDecimal(phone);
    for (int i = 0; i < table.filled; ++i) {
        if (table.entries[i].code == code)
            return &table.entries[i];
    }
    return nullptr;
}
