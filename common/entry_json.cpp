/*
 * Turns a nodelist entry into one line of JSON. writeJsonEntry overwrites the members of a single
 * object that entryObject builds once, reaching them through stored pointers, then serializes it
 * into a reused string and writes that out. Since the object keeps the last entry's values, every
 * member has to be set again for each entry, and calls must not overlap.
 */
#include "entry_json.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "cp437_text.h"
#include "internet_flags.h"
#include "kelvra.h"
#include "node_address.h"
#include "text_scan.h"

namespace {

using Json = nlohmann::ordered_json;

// One object, its keys in their order, is filled anew for every entry:
// values are written over in place, so that a long listing costs the
// serializing and little else.
// Its members are the JSON library's, and the one object lives for the run.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct EntryObject {
    Json object;
    Json *address, *zone, *net, *node, *kind, *name, *location, *sysop, *phone, *baud, *flags,
        *internet, *country;
    std::string line;
};

// The first call fixes the object's shape; withCountry is ignored after that.
EntryObject &entryObject(bool withCountry) {
    static EntryObject entry;
    if (!entry.object.is_null())
        return entry;
    entry.object = {{"address", ""},
                    {"zone", 0},
                    {"net", 0},
                    {"node", 0},
                    {"kind", ""},
                    {"name", ""},
                    {"location", ""},
                    {"sysop", ""},
                    {"phone", ""},
                    {"baud", 0},
                    {"flags", Json::array()},
                    {"internet", Json::array()}};
    // Added before any pointer is taken: ordered_json keeps its members in a vector, and a later
    // insertion could move them and leave the pointers dangling.
    if (withCountry)
        entry.object["country"] = nullptr;
    Json &o = entry.object;
    entry.address = &o["address"];
    entry.zone = &o["zone"];
    entry.net = &o["net"];
    entry.node = &o["node"];
    entry.kind = &o["kind"];
    entry.name = &o["name"];
    entry.location = &o["location"];
    entry.sysop = &o["sysop"];
    entry.phone = &o["phone"];
    entry.baud = &o["baud"];
    entry.flags = &o["flags"];
    entry.internet = &o["internet"];
    entry.country = withCountry ? &o["country"] : nullptr;
    return entry;
}

// A slot may hold a number or null from the entry before, so it is made a string again first.
void setText(Json &slot, const char *text) {
    if (!slot.is_string())
        slot = std::string();
    std::string &value = slot.get_ref<std::string &>();
    value.clear();
    appendCp437AsUtf8(value, text);
}

// At most nine digits become a number, so the value fits 32 bits: "9600" gives 9600, while an
// empty field or "1234567890" stays text.
void setBaud(Json &slot, const char *baud) {
    if (*baud && STRISNUMERIC(baud) && std::strlen(baud) < 10)
        slot = leadingDecimal(baud);
    else
        setText(slot, baud);
}

void setFlags(Json &slot, const char *flags) {
    Json::array_t &list = slot.get_ref<Json::array_t &>();
    char work[KELVRA_LINE_SIZE];
    // nextToken needs a writable cursor, so the flags are split in a copy.
    setField(work, flags);
    char *cursor = work;
    std::size_t count = 0;
    while (const char *flag = nextToken(&cursor, ",")) {
        if (count == list.size())
            list.emplace_back(std::string());
        setText(list[count++], flag);
    }
    // Drops what a longer list left behind: "CM,XA" after three flags overwrites two strings and
    // removes the third.
    list.resize(count);
}

void setInternet(Json &slot, const char *flags, const char *name) {
    InternetAddress addresses[INTERNET_MAX_ADDRESSES];
    std::size_t count = static_cast<std::size_t>(decodeInternetFlags(flags, name, addresses));
    Json::array_t &list = slot.get_ref<Json::array_t &>();
    // Grown with complete objects, since resize alone would add nulls; after this it can only
    // shorten the list.
    while (list.size() < count)
        list.push_back(Json{{"protocol", ""}, {"host", ""}, {"port", 0}});
    list.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Json &address = list[i];
        address["protocol"] = addresses[i].protocol;
        setText(address["host"], addresses[i].host);
        address["port"] = addresses[i].port;
    }
}

} // namespace

void writeJsonEntry(FILE *out, const JsonEntry &entry) {
    EntryObject &o = entryObject(entry.withCountry);
    char address[ADDRESS_TEXT_SIZE];
    formatAddress(address, entry.zone, entry.net, entry.node);
    setText(*o.address, address);
    *o.zone = entry.zone;
    *o.net = entry.net;
    *o.node = entry.node;
    setText(*o.kind, entry.kind);
    setText(*o.name, entry.name);
    setText(*o.location, entry.location);
    setText(*o.sysop, entry.sysop);
    setText(*o.phone, entry.phone);
    setBaud(*o.baud, entry.baud);
    setFlags(*o.flags, entry.flags);
    setInternet(*o.internet, entry.flags, entry.name);
    // An unknown country is written as null, so the key stays in each line.
    if (o.country) {
        if (entry.country)
            setText(*o.country, entry.country);
        else
            *o.country = nullptr;
    }
    // An indent of -1 keeps the object on one line, and the replace handler puts U+FFFD for
    // invalid UTF-8 instead of throwing.
    o.line = o.object.dump(-1, ' ', false, Json::error_handler_t::replace);
    o.line += '\n';
    std::fwrite(o.line.data(), 1, o.line.size(), out);
}
