// pinta -n, the search by name, and -j, the JSON Lines of both programs,
// end to end. JSON is checked by parsing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "expected_text.h"
#include "json_lines.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using Json = nlohmann::json;

// Lines without a keyword take their net from the line above that opened it: ",2" under the Zone
// line is 2:2/2, ",1" under Region 24 is 2:24/1, and net 240 has six entries with its Host. The \x
// escapes are code page 437 bytes; such an escape takes in every hex digit after it, so a letter
// from a to f may not follow one directly.
const char kNodelist[] =
    ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 1\n"
    "Zone,2,Europe_Zone,Brussels,Otto_Brandt,32-2-555-0200,9600,CM,IBN,INA:z2.example.org\n"
    ",2,Fidonews_Desk,Brussels,Nora_Quill,32-2-555-0202,9600,CM\n"
    "Region,24,Germany,Berlin,Paula_Richter,49-30-555-0240,9600,CM\n"
    ",1,Region_Office,Potsdam,Petra_Sommer,49-331-555-0241,33600,ITN,INA:office.example.de\n"
    "Host,240,Berlin_Net,Berlin,Quentin_Hahn,49-30-555-0241,9600,CM,IBN:24555,INA:b.example.de\n"
    "Hub,100,Spree_Hub,Berlin,Rita_Vogel,49-30-555-0242,9600,IBN:hub.example.de:24556\n"
    "Pvt,3,Quiet_Point,Berlin,Ida_Berg,-Unpublished-,9600,MO\n"
    ",5,bbs.example.com,Berlin,Uwe_Schulz,49-30-555-0245,33600,IBN,IFC,IVM,IFT:ftp.example.de\n"
    "Down,6,M\x81nchen_Mailbox,M\x81nchen,J\x94rg_Wei\xE1,49-89-555-0006,V34,CM\n"
    "Hold,7,Held_Over,Berlin,Holger_Hold,49-30-555-0247,9600,IBN:[2001:db8::1]:24554\n";

// With -c the country comes from the start of the phone number: 49-30-555-0241 begins with 49, so
// Germany.
const char kCountries[] = "49 Germany\n32 Belgium\n";

std::vector<Json> jsonLines(const std::string &out) {
    return parseJsonLines<Json>(out);
}

class SearchAndJson : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("nodelist.352", nodelistText(kNodelist));
        dir.write("country.lst", kCountries);
    }
    // Standard error is no terminal here, so a run without -q prints no banner or status there
    // either; runOnTerminal is used where those are expected.
    ProgramResult pinta(const std::vector<std::string> &arguments) {
        return runProgram(PINTA_PATH, "pinta", arguments, dir.path());
    }
    ProgramResult lumo(const std::vector<std::string> &arguments) {
        return runProgram(LUMO_PATH, "lumo", arguments, dir.path());
    }
    TempDir dir;
};

TEST_F(SearchAndJson, FindsSystemsByName) {
    // A Zone line's own address takes the zone number as its net too, so zone 2 is 2:2/0.
    const std::string zone = searchMatch("2:2/0", "Zone", "Europe Zone", "Brussels", "Otto Brandt");
    // Both entries in Brussels stand at the top of the list, so a search that starts at 60 has
    // passed them and finds nothing. An empty result is status 1 with no text on either stream.
    const struct {
        const char *title;
        std::vector<std::string> arguments;
        int status;
        std::string out;
    } cases[] = {
        {"a system name, folded",
         {"-q", "-n", "SPREE"},
         0,
         searchMatch("2:240/100", "Hub", "Spree Hub", "Berlin", "Rita Vogel")},
        {"a location",
         {"-q", "-n", "potsdam"},
         0,
         searchMatch("2:24/1", "", "Region Office", "Potsdam", "Petra Sommer")},
        {"a sysop name, underscore and blank alike",
         {"-q", "-n", "ida_berg"},
         0,
         searchMatch("2:240/3", "Pvt", "Quiet Point", "Berlin", "Ida Berg")},
        {"a Zone line and a zone independent",
         {"-q", "-n", "brussels"},
         0,
         zone + searchMatch("2:2/2", "", "Fidonews Desk", "Brussels", "Nora Quill")},
        {"a Region line",
         {"-q", "-n", "paula"},
         0,
         searchMatch("2:24/0", "Region", "Germany", "Berlin", "Paula Richter")},
        {"a Hold line",
         {"-q", "-n", "held over"},
         0,
         searchMatch("2:240/7", "Hold", "Held Over", "Berlin", "Holger Hold")},
        {"with its country",
         {"-q", "-c", "-n", "quentin"},
         0,
         "2:240/0          Host   Berlin Net                     Berlin                   "
         "Quentin Hahn  Germany\n"},
        {"no match, as grep", {"-q", "-n", "nowhere-at-all"}, 1, ""},
        {"-s starts part of the way in", {"-q", "-s", "60", "-n", "brussels"}, 1, ""},
        // After a seek past the Zone line the zone is not known: the region
        // and the net after it are never shown as zone 0.
        {"-s past the Zone line", {"-q", "-s", "20", "-n", "berlin"}, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramResult result = pinta(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    ProgramResult seeked = pinta({"-j", "-s", "20", "-n", "berlin"}); // the same as JSON
    EXPECT_EQ(seeked.status, 1);
    EXPECT_EQ(seeked.out, "");
    ProgramResult result = pinta({"-n", "berlin_net"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    result = runOnTerminal(PINTA_PATH, "pinta", {"-n", "berlin_net"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              kPintaBanner +
                  " >>> NODELIST.352 <<<  Searching for \"berlin_net\": \n1 system found\n");

    // A search and an address exclude each other: the run ends with the usage text.
    result = pinta({"-n", "x", "2:240/1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, kPintaUsage + "\n");
}

TEST_F(SearchAndJson, WritesEntriesAsJsonLines) {
    ProgramResult result = lumo({"2:240", "-j"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, ""); // no banner, no status for a script
    std::vector<Json> lines = jsonLines(result.out);
    // ASSERT, not EXPECT, as the lines below index into the vector and must not run past a short
    // one.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["address"], "2:240/0");
    EXPECT_EQ(lines[0]["kind"], "Host");
    // "IBN:24555" gives a port but no host, which comes from INA. The hub's
    // "IBN:hub.example.de:24556" gives both itself.
    EXPECT_EQ(lines[0]["internet"],
              Json::parse(R"([{"protocol":"binkp","host":"b.example.de","port":24555}])"));
    EXPECT_EQ(lines[1]["kind"], "Hub");
    EXPECT_EQ(lines[1]["internet"][0]["host"], "hub.example.de");
    EXPECT_EQ(lines[1]["internet"][0]["port"], 24556);
    EXPECT_EQ(lines[2]["kind"], "Pvt");
    EXPECT_EQ(lines[2]["flags"], Json::parse(R"(["MO"])"));
    EXPECT_EQ(lines[2]["internet"], Json::array());
    // A system name that is a domain name, no INA: the host of every flag.
    EXPECT_EQ(lines[3]["kind"], "");
    EXPECT_EQ(lines[3]["node"], 5);
    EXPECT_EQ(lines[3]["baud"], 33600);
    // IBN, IFC and IVM name neither host nor port, so they take the system name and their
    // protocol's usual port; IFT brings its own host and takes port 21.
    EXPECT_EQ(lines[3]["internet"],
              Json::parse(R"([{"protocol":"binkp","host":"bbs.example.com","port":24554},
                              {"protocol":"ifcico","host":"bbs.example.com","port":60179},
                              {"protocol":"vmodem","host":"bbs.example.com","port":3141},
                              {"protocol":"ftp","host":"ftp.example.de","port":21}])"));
    // Code page 437 text comes out as UTF-8; a baud that is no number stays text.
    EXPECT_EQ(lines[4]["kind"], "Down");
    EXPECT_EQ(lines[4]["name"], "M\u00fcnchen Mailbox");
    EXPECT_EQ(lines[4]["sysop"], "J\u00f6rg Wei\u00df");
    EXPECT_EQ(lines[4]["baud"], "V34");
    EXPECT_EQ(lines[5]["kind"], "Hold");
    EXPECT_EQ(lines[5]["internet"][0]["host"], "2001:db8::1"); // without its brackets

    // Of the six entries -xdhp drops the Down, Hub and Pvt lines, which leaves Host, node 5 and
    // Hold. The two -t options turn blanks into underscores, so "Berlin Net" is written
    // "Berlin_Net" in JSON too.
    result = lumo({"-j", "-xdhp", "-tf ", "-tt_", "2:240"});
    lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 3u); // Hub, Pvt and Down left out
    EXPECT_EQ(lines[0]["name"], "Berlin_Net");
    EXPECT_EQ(lines[1]["sysop"], "Uwe_Schulz");
    EXPECT_EQ(lines[2]["kind"], "Hold");

    result = pinta({"-j", "-c", "2:24/1"});
    EXPECT_EQ(result.status, 0);
    lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["address"], "2:24/1");
    EXPECT_EQ(lines[0]["country"], "Germany");
    // INA supplies the host for ITN but makes no element of its own, so the array has just one.
    EXPECT_EQ(lines[0]["internet"],
              Json::parse(R"([{"protocol":"telnet","host":"office.example.de","port":23}])"));

    result = pinta({"-j", "2:2/0"});
    lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "Zone");
    EXPECT_EQ(lines[0]["internet"][0]["host"], "z2.example.org");

    result = pinta({"-j", "2:24/0"});
    lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "Region");
    EXPECT_EQ(lines[0]["address"], "2:24/0");

    // Nothing there: no line, and the status says so.
    result = pinta({"-j", "2:240/99"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    result = pinta({"-j", "9:240/1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    result = lumo({"-j", "2:999"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");

    result = pinta({"-j", "-n", "berlin"});
    EXPECT_EQ(result.status, 0);
    // The Region, the Host, the Hub, nodes 3 and 5, and the Hold line; the Down entry is in
    // another city.
    EXPECT_EQ(jsonLines(result.out).size(), 6u);

    result = lumo({"-j", "-f", "2:240"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, kLumoUsage);
}

TEST_F(SearchAndJson, JqReadsTheOutput) {
    // The shell returns nonzero when it finds no jq, and the test is then skipped, not failed.
    if (std::system("command -v jq >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "jq is not installed";
    // The filter tests each protocol of an entry and passes the entry on once per match. Node 5
    // has four protocols but one binkp, so its address comes once; an empty internet array passes
    // nothing. The single quotes let paths hold blanks, but not a single quote.
    std::string command = "cd '" + dir.path() + "' && '" + LUMO_PATH +
                          "' -j 2:240 | jq -r 'select(.internet[].protocol == \"binkp\") "
                          "| .address' > jq.out";
    // A pipeline's status is that of its last command, so this checks jq, which fails on output it
    // cannot parse; lumo's own status is not seen here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Node 3 has only MO and node 6 only CM, so neither has a binkp address and both are absent.
    EXPECT_EQ(dir.read("jq.out"), "2:240/0\n2:240/100\n2:240/5\n2:240/7\n");
}

} // namespace
