#include "entry_json.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "cp437_text.h"
#include "internet_flags.h"
#include "kelvra.h"
#include "text_scan.h"

namespace {

using Json = nlohmann::ordered_json;

Json baudValue(const char *baud) {
    if (*baud && STRISNUMERIC(baud) && std::strlen(baud) < 10)
        return leadingDecimal(baud);
    return cp437ToUtf8(baud);
}

Json flagList(const char *flags) {
    Json list = Json::array();
    std::string text = flags;
    char *cursor = text.data();
    while (const char *flag = nextToken(&cursor, ","))
        list.push_back(cp437ToUtf8(flag));
    return list;
}

Json internetList(const char *flags, const char *name) {
    InternetAddress addresses[INTERNET_MAX_ADDRESSES];
    int count = decodeInternetFlags(flags, name, addresses);
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"protocol", addresses[i].protocol},
                        {"host", cp437ToUtf8(addresses[i].host)},
                        {"port", addresses[i].port}});
    return list;
}

} // namespace

void writeJsonEntry(FILE *out, const JsonEntry &entry) {
    char address[48];
    std::snprintf(address, sizeof address, "%d:%d/%d", entry.zone, entry.net, entry.node);
    Json object = {
        {"address", address},
        {"zone", entry.zone},
        {"net", entry.net},
        {"node", entry.node},
        {"kind", entry.kind},
        {"name", cp437ToUtf8(entry.name)},
        {"location", cp437ToUtf8(entry.location)},
        {"sysop", cp437ToUtf8(entry.sysop)},
        {"phone", cp437ToUtf8(entry.phone)},
        {"baud", baudValue(entry.baud)},
        {"flags", flagList(entry.flags)},
        {"internet", internetList(entry.flags, entry.name)},
    };
    if (entry.withCountry)
        object["country"] = entry.country ? Json(cp437ToUtf8(entry.country)) : Json(nullptr);
    std::string line = object.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}
