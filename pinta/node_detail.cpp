/*
 * Turns a split nodelist or pointlist entry into a labelled text report or a line of JSON. Both
 * text reports format their address first and then share printReport, which copies the entry into
 * the one static record and prints from there. JSON is built straight from the entry and leaves
 * the record alone. Under -c both forms get the country from the phone field through
 * countryOfPhone, so the country list must be loaded before.
 */
#include "node_detail.h"

#include <cstdio>

#include "country_list.h"
#include "entry_json.h"
#include "entry_labels.h"
#include "kelvra.h"
#include "lookup_settings.h"
#include "network_domain.h"
#include "node_address.h"
#include "terminal_output.h"
#include "text_builder.h"
#include "text_scan.h"

namespace {

NodeDetail record;

// A line of the report: the label right-aligned in its column.
void printLabelled(const char *label, const char *value) {
    std::fprintf(resultStream(), "%13s: %s\n", label, value);
}

// The report of entry under address: its Status line for every entry but
// an ordinary node's, then the Boss line when boss is not NULL, its
// country line when -c asked for it.
void printReport(const char *address, const NodelistEntry &entry, const char *boss) {
    // This is the shared record itself, not a copy: nothing called before the last line of the
    // report may fill it again.
    const NodeDetail &detail = nodeDetailOf(entry);
    // Six blanks and the seven letters of "Address" make 13 columns, the width that printLabelled
    // gives its labels, so the colons line up.
    std::fprintf(resultStream(), "      Address: %s\n", address);
    if (entry.kind != NODE_OTHER)
        printLabelled(kStatusLabel, nodeKindName(entry.kind));
    if (boss)
        printLabelled(kBossLabel, boss);
    printLabelled(kNameLabel, detail.name);
    printLabelled(kSysopLabel, detail.sysop);
    printLabelled(kPhoneLabel, detail.phone);
    printLabelled(kLocationLabel, detail.location);
    if (lookupSettings.countryEnabled) {
        const char *country = countryOfPhone(detail.phone);
        printLabelled(kCountryLabel, country ? country : "<Unknown>");
    }
    printLabelled(kBaudLabel, detail.baud);
    printLabelled(kFlagsLabel, detail.flags);
}

} // namespace

const char *countryOfPhone(const char *phone) {
    CountryEntry *entry = findCountry(phone);
    // NULL means that no country matched; printReport then shows "<Unknown>".
    return entry ? CLEAN(entry->name) : nullptr;
}

void printNodeJson(int32_t zone, int32_t net, int32_t node, const char *domain,
                   const NodelistEntry &entry, int32_t point) {
    // Goes into the JSON entry beside the country, so that a phone without a known country (true,
    // NULL) differs from a run without -c (false, NULL).
    bool withCountry = lookupSettings.countryEnabled;
    JsonEntry json = {zone,
                      net,
                      node,
                      domain,
                      &entry,
                      withCountry,
                      withCountry ? countryOfPhone(entry.phone) : nullptr,
                      point};
    writeJsonEntry(resultStream(), json);
}

NodeDetail &nodeDetailOf(const NodelistEntry &entry) {
    setField(record.node, entry.number);
    setField(record.name, entry.name);
    setField(record.location, entry.location);
    setField(record.sysop, entry.sysop);
    setField(record.phone, entry.phone);
    setField(record.baud, entry.baud);
    setField(record.flags, entry.flags);
    return record;
}

NodeDetail &parseNodeDetail(const char *line) {
    static NodelistEntry entry;
    // The static entry is only working space: the caller gets the shared record, filled from it.
    splitEntry(line, &entry);
    return nodeDetailOf(entry);
}

void printNodeDetail(int32_t zone, int32_t net, int32_t node, const char *domain,
                     const NodelistEntry &entry) {
    char address[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    formatAddress(address, zone, net, node, domain);
    printReport(address, entry, nullptr);
}

void printPointDetail(const PointEntry &point, const char *domain, const char *bossName) {
    char address[ADDRESS_TEXT_SIZE + DOMAIN_SIZE];
    // This address carries the point number and the boss's below does not: for point 7 of
    // 2:4800/42 the report is headed 2:4800/42.7 and its Boss line begins with 2:4800/42.
    formatPointAddress(address, point.zone, point.net, point.node, point.point, domain);
    // "2:4800/42, Name of the boss's system", or the address alone.
    char boss[ADDRESS_TEXT_SIZE + DOMAIN_SIZE + ENTRY_WORK_SIZE];
    TextBuilder line = textBuilderOf(boss);
    appendAddress(&line, point.zone, point.net, point.node, domain);
    // A missing and an empty name are treated alike, so the Boss line never ends in a bare comma.
    if (bossName && bossName[0]) {
        appendBytes(&line, ", ", 2);
        appendText(&line, bossName);
    }
    printReport(address, point.entry, boss);
}
