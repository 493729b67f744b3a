// The country list loader over any file, and the lookup in what it loaded.
#include <initializer_list>
#include <string>

#include "country_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    loadCountryList(inputFile(data, size));
    for (const char *phone : {"44-20-555", "-Unpublished-", "0", "1-555", "+49", "99999999999"}) {
        if (CountryEntry *entry = findCountry(phone)) {
            if (std::string(entry->name).size() >= COUNTRY_NAME_SIZE)
                __builtin_trap();
        }
    }
    return 0;
}
