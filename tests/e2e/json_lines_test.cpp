// The JSON Lines of lumo -j, pinta -j and pinta -j -n, each run's objects
// compared whole, as parsed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "json_lines.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using Json = nlohmann::ordered_json;

// The accented bytes are hex escapes, which take every hex digit after them: "\x81nchen" works as
// n is none, but a letter from a to f there would need the literal split. The lines differ in
// where the port stands: after IBN, after INA's host, or nowhere.
const char kNodelist[] =
    ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 1\n"
    "Zone,2,Europe_Zone,Brussels,Otto_Brandt,32-2-555-0200,9600,CM,IBN,INA:z2.example.org\n"
    "Host,240,Berlin_Net,Berlin,Quentin_Hahn,49-30-555-0241,9600,CM,IBN:24555,INA:b.example.de\n"
    "Hub,100,Spree_Hub,Berlin,Rita_Vogel,99-30-555-0242,1234567890,INA:hub.example.us:24556,IBN\n"
    "Pvt,3,Quiet_Point,Berlin,Ida_Berg,-Unpublished-,9600,MO\n"
    "Down,6,M\x81nchen_\xB0\xC4,M\x81nchen,J\x94rg_Wei\xE1,49-89-555-0006,V34,CM\n"
    ",7,K\xC3\xB6ln_Box,K\xC3\xB6ln,Ute,49-221-555-0007,9600,ITN:telnet://koeln.example.de\n";

// Code 99 of the hub is left out on purpose, so one entry in the middle of a search has no
// country.
const char kCountries[] = "49 Germany\n32 Belgium\n";

std::vector<Json> jsonLines(const std::string &out) {
    return parseJsonLines<Json>(out);
}

// Every member of an entry, in the order they are written.
Json object(const std::string &address, int zone, int net, int node, const char *kind,
            const char *name, const char *location, const char *sysop, const char *phone,
            const Json &baud, const Json &flags, const Json &internet) {
    // A braced list of pairs that start with a string becomes a JSON object. ordered_json keeps
    // the members in this order and compares them in it, so a program that writes them in another
    // order fails the test.
    return Json{{"address", address},  {"zone", zone},   {"net", net},   {"node", node},
                {"domain", "fidonet"}, {"kind", kind},   {"name", name}, {"location", location},
                {"sysop", sysop},      {"phone", phone}, {"baud", baud}, {"flags", flags},
                {"internet", internet}};
}

// The entry is taken by value, so the shared constants stay without a country. The new member goes
// last, after "internet", and that is where the program must write it.
Json withCountry(Json entry, const Json &country) {
    entry["country"] = country;
    return entry;
}

Json binkp(const char *host, int port) {
    return Json{{"protocol", "binkp"}, {"host", host}, {"port", port}};
}

// The host name comes from INA and the port from IBN:24555, joined into one address, while both
// flags also stay in the list as written.
const Json kHost =
    object("2:240/0", 2, 240, 0, "Host", "Berlin Net", "Berlin", "Quentin Hahn", "49-30-555-0241",
           9600, Json::array({"CM", "IBN:24555", "INA:b.example.de"}),
           Json::array({binkp("b.example.de", 24555)}));
// A ten-digit baud is no 32-bit number: it stays text. INA's port serves IBN.
const Json kHub =
    object("2:240/100", 2, 240, 100, "Hub", "Spree Hub", "Berlin", "Rita Vogel", "99-30-555-0242",
           "1234567890", Json::array({"INA:hub.example.us:24556", "IBN"}),
           Json::array({binkp("hub.example.us", 24556)}));
// An entry without internet flags must have an empty array, which Json::array() gives; a default
// Json would be null and compare unequal.
const Json kPvt = object("2:240/3", 2, 240, 3, "Pvt", "Quiet Point", "Berlin", "Ida Berg",
                         "-Unpublished-", 9600, Json::array({"MO"}), Json::array());
// Code page 437, two- and three-byte characters in UTF-8 among them.
const Json kDown =
    object("2:240/6", 2, 240, 6, "Down", "M\u00fcnchen \u2591\u2500", "M\u00fcnchen",
           "J\u00f6rg Wei\u00df", "49-89-555-0006", "V34", Json::array({"CM"}), Json::array());
// Text already in UTF-8 stays as it is.
const Json kNode7 =
    object("2:240/7", 2, 240, 7, "", "K\u00f6ln Box", "K\u00f6ln", "Ute", "49-221-555-0007", 9600,
           Json::array({"ITN:telnet://koeln.example.de"}),
           Json::array({Json{{"protocol", "telnet"}, {"host", "koeln.example.de"}, {"port", 23}}}));

TEST(JsonLines, WritesEachEntryWhole) {
    TempDir dir;
    dir.write("nodelist.352", nodelistText(kNodelist));
    dir.write("country.lst", kCountries);
    // In -xdhp the h drops the Hub and not the Host, so kHost stays. Where no flag gives a port,
    // the usual one is expected: 24554 for binkp in the zone's row, 23 for telnet in kNode7. For
    // "2:2/0" the Zone line itself is the entry, as node 0 of the net with the zone's number.
    const struct {
        const char *title;
        const char *program;
        std::vector<std::string> arguments;
        int status;
        std::vector<Json> expected;
    } cases[] = {
        {"a net", LUMO_PATH, {"-j", "2:240"}, 0, {kHost, kHub, kPvt, kDown, kNode7}},
        {"a net with exclusions", LUMO_PATH, {"-j", "-xdhp", "2:240"}, 0, {kHost, kNode7}},
        {"one node", PINTA_PATH, {"-j", "2:240/100"}, 0, {kHub}},
        {"node 0 of a zone",
         PINTA_PATH,
         {"-j", "2:2/0"},
         0,
         {object("2:2/0", 2, 2, 0, "Zone", "Europe Zone", "Brussels", "Otto Brandt",
                 "32-2-555-0200", 9600, Json::array({"CM", "IBN", "INA:z2.example.org"}),
                 Json::array({binkp("z2.example.org", 24554)}))}},
        // Each entry's country is its own: an unknown one is null, never the
        // one before it.
        {"countries, one unknown",
         PINTA_PATH,
         {"-j", "-c", "-n", "berlin"},
         0,
         {withCountry(kHost, "Germany"), withCountry(kHub, nullptr), withCountry(kPvt, nullptr)}},
        {"a node with its country",
         PINTA_PATH,
         {"-j", "-c", "2:240/6"},
         0,
         {withCountry(kDown, "Germany")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramResult result = runProgram(c.program, "program", c.arguments, dir.path());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, "");
        // Compared as parsed, spacing and the way a character is escaped do not matter, but the
        // number of objects and their order do.
        EXPECT_EQ(jsonLines(result.out), c.expected);
    }
}

} // namespace
