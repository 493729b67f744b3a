#include "node_detail.h"

#include <cstdio>

#include "country_list.h"
#include "entry_json.h"
#include "kelvra.h"
#include "lookup_settings.h"
#include "node_fields.h"
#include "text_scan.h"

namespace {

NodeDetail record;

} // namespace

const char *countryOfPhone(const char *phone) {
    CountryEntry *entry = findCountry(phone);
    return entry ? CLEAN(entry->name) : nullptr;
}

void printNodeJson(int32_t zone, int32_t net, int32_t node, const char *kind,
                   const NodeDetail &detail) {
    bool withCountry = lookupSettings.countryEnabled;
    JsonEntry entry = {
        zone,         net,          node,
        kind,         detail.name,  detail.location,
        detail.sysop, detail.phone, detail.baud,
        detail.flags, withCountry,  withCountry ? countryOfPhone(detail.phone) : nullptr};
    writeJsonEntry(stdout, entry);
}

NodeDetail &parseNodeDetail(const char *line) {
    char work[NODE_WORK_SIZE];
    NodeFields fields;
    splitNodeFields(line, work, &fields);
    storeNodeFields(record, fields);
    return record;
}

void printNodeDetail(int32_t zone, int32_t net, int32_t node, const NodeDetail &detail) {
    std::printf("      Address: %d:%d/%d\n", zone, net, node);
    std::printf("     BBS Name: %s\n", detail.name);
    std::printf("   Sysop Name: %s\n", detail.sysop);
    std::printf(" Phone Number: %s\n", detail.phone);
    std::printf("     Location: %s\n", detail.location);
    if (lookupSettings.countryEnabled) {
        const char *country = countryOfPhone(detail.phone);
        std::printf("      Country: %s\n", country ? country : "<Unknown>");
    }
    std::printf("         Baud: %s\n", detail.baud);
    std::printf("        Flags: %s\n", detail.flags);
}
