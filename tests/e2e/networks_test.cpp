// Several networks' lists side by side in one directory: 5D addresses, the
// network found by its zone, the search across every network, and JSON's
// domain.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "expected_text.h"
#include "json_lines.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using Json = nlohmann::json;

// Runs pinta and lumo in directories that hold the lists of several networks and checks which list
// answers. The Networks fixture writes four lists built with this helper's first line, plus one
// file that is no list, and its pinta() and lumo() run there unless a test passes another
// directory. The lists overlap on purpose: zone 2 is in two of them, zones 21 and 1337 in one
// each. The expected text shows the list chosen through the "@domain" after an address, the file
// name in a status line, or the JSON domain. The remaining tests build directories without a
// FidoNet list.
std::string header(const std::string &network, const std::string &day) {
    return ";A " + network + " Nodelist for Friday, August 21, 2026 -- Day number " + day +
           " : 1\n";
}

// Net 250 exists in both zones, so 2:250/2 is found only if the zone is respected. Its zone 2
// clashes with the one in kOther.
const std::string kFidonet = header("FidoNet", "233") +
                             "Zone,1,North_America,Here,Zone_One,1-555-0001,9600\n"
                             "Host,250,Fido_Net,There,Fido_Host,1-555-0250,9600\n"
                             "Zone,2,Europe,Brussels,Zone_Two,32-2-555-0002,9600\n"
                             "Host,250,London,London,Fido_Sysop,44-20-555-0250,9600\n"
                             ",2,Fido_Two,London,Fido_Node,44-20-555-0252,9600\n";
// The zone and its region share the number 21, so both lines have the address 21:21/0 and only the
// keyword tells them apart in search results.
const std::string kFsxnet = header("fsxNet", "233") +
                            "Zone,21,fsxNet,Wellington,Zone_Sysop,64-4-555-0021,9600\n"
                            "Region,21,fsxNet_Region,Wellington,Reg_Sysop,64-4-555-0121,9600\n"
                            "Host,1,Net_One,Auckland,Host_One,64-9-555-0001,9600\n"
                            ",100,Hundred_BBS,Auckland,Fsx_Sysop,64-9-555-0100,9600,IBN\n";
const std::string kTqwnet = header("tqwnet", "233") +
                            "Zone,1337,tqwNet,Sydney,Tqw_Zone,61-2-555-1337,9600\n"
                            "Host,3,Net_Three,Sydney,Tqw_Host,61-2-555-0003,9600\n"
                            ",101,Tqw_BBS,Sydney,Tqw_Sysop,61-2-555-0101,9600\n";
// Holds the same address 2:250/2 as kFidonet under different names, so a report shows which of the
// two lists was read.
const std::string kOther = header("Other", "233") +
                           "Zone,2,Other_Two,Elsewhere,Other_Zone,9-555-0002,9600\n"
                           "Host,250,Other_Net,Elsewhere,Other_Host,9-555-0250,9600\n"
                           ",2,Other_Two_BBS,Elsewhere,Other_Sysop,9-555-0252,9600\n";

// Each test gets its own directory with all the lists, so a test may add another file without
// affecting the rest.
class Networks : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("NODELIST.233", nodelistText(kFidonet));
        dir.write("FSXNET.233", nodelistText(kFsxnet));
        dir.write("tqwnet.233", nodelistText(kTqwnet));
        dir.write("OTHER.233", nodelistText(kOther));
        // A decoy with the same day number as the lists. It contains bare Zone lines for 21 and
        // 1337, so a program that took it for a network's list could find those zones there and
        // miss the nets. No test expects a "nodediff" domain.
        dir.write("nodediff.233",
                  nodelistText(header("FidoNet", "226") + "A2\nZone,21\nZone,1337\n"));
    }
    // A null directory means the fixture's own. Both branches of the conditional are lvalues, so
    // it picks one of the directories without copying a TempDir.
    ProgramResult pinta(const std::vector<std::string> &arguments, const TempDir *in = nullptr) {
        return runProgram(PINTA_PATH, "pinta", arguments, (in ? *in : dir).path());
    }
    ProgramResult lumo(const std::vector<std::string> &arguments, const TempDir *in = nullptr) {
        return runProgram(LUMO_PATH, "lumo", arguments, (in ? *in : dir).path());
    }
    TempDir dir;
};

TEST_F(Networks, FindsEachNodeInItsNetworksList) {
    // nodeReport() takes the name, sysop, phone, place, speed and flags, an order different from
    // the nodelist's, where the place comes before the sysop. Underscores are expected as blanks.
    const struct {
        const char *title;
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {"a zone only another network has",
         {"-q", "21:1/100"},
         nodeReport("21:1/100@fsxnet", "Hundred BBS", "Fsx Sysop", "64-9-555-0100", "Auckland",
                    "9600", "IBN")},
        {"a zone two networks share: FidoNet's",
         {"-q", "2:250/2"},
         nodeReport("2:250/2", "Fido Two", "Fido Node", "44-20-555-0252", "London", "9600")},
        {"the other network's by its domain",
         {"-q", "2:250/2@other"},
         nodeReport("2:250/2@other", "Other Two BBS", "Other Sysop", "9-555-0252", "Elsewhere",
                    "9600")},
        {"a domain in capitals",
         {"-q", "21:1/100@FSXNET"},
         nodeReport("21:1/100@fsxnet", "Hundred BBS", "Fsx Sysop", "64-9-555-0100", "Auckland",
                    "9600", "IBN")},
        {"fidonet's own domain",
         {"-q", "2:250/2@fidonet"},
         nodeReport("2:250/2@fidonet", "Fido Two", "Fido Node", "44-20-555-0252", "London",
                    "9600")},
        {"a domain whose list lacks the zone", {"-q", "21:1/100@tqwnet"}, " No entry found\n"},
        {"tqwNet's",
         {"-q", "1337:3/101@tqwnet"},
         nodeReport("1337:3/101@tqwnet", "Tqw BBS", "Tqw Sysop", "61-2-555-0101", "Sydney",
                    "9600")},
        {"a zone no list has", {"-q", "99:1/1"}, " No entry found\n"},
        {"the default list's own node 0, by its zone",
         {"-q", "2:250/0"},
         withStatus(
             nodeReport("2:250/0", "London", "Fido Sysop", "44-20-555-0250", "London", "9600"),
             "Host")},
        {"-i names another network's list: its own lookup",
         {"-q", "-i", "fsxnet", "21:1/100"},
         nodeReport("21:1/100", "Hundred BBS", "Fsx Sysop", "64-9-555-0100", "Auckland", "9600",
                    "IBN")},
    };
    // The rows for addresses that are not found pass through the same checks: status 0 and nothing
    // on standard error. Their message starts with a blank because the zone itself is missing;
    // net_end_test.cpp expects it without one where only the node is missing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramResult result = pinta(c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

// A well-formed domain without a list gives status 3 and a message on standard error. A malformed
// address gives status 1 and a message on standard output.
TEST_F(Networks, RefusesWhatNamesNoNetwork) {
    ProgramResult result = pinta({"-q", "21:1/100@nowhere"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "No matching nodelist found for @nowhere\n");
    result = lumo({"-q", "21:1@nowhere"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "No matching nodelist found for @nowhere\n");
    // An empty domain, one with a slash and one with a blank are refused by their form.
    // "../fsxnet" must therefore give status 1, not the status 3 of an unknown network.
    for (const char *address : {"21:1/100@", "21:1/100@../fsxnet", "21:1/100@fsx net"}) {
        SCOPED_TRACE(address);
        result = pinta({"-q", address});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "Invalid address format\n");
    }
    result = lumo({"-q", "21:1@a/b"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Invalid zone:net format\n");
}

// A network's domain is its stem, "_" and "-" among its characters.
TEST_F(Networks, NamesANetworkWhoseStemHoldsAnUnderscore) {
    // Added to the fixture's lists, so the stem with the underscore has to be found among the
    // ordinary ones.
    dir.write("retro_x.233", nodelistText(header("Retro_X", "233") +
                                          "Zone,555,Retro,Here,Retro_Zone,1-555-0555,9600\n"
                                          "Host,1,Retro_Net,Here,Retro_Host,1-555-0001,9600\n"
                                          ",7,Retro_Seven,Here,Retro_Sysop,1-555-0007,9600\n"));
    ProgramResult result = pinta({"-q", "555:1/7@retro_x"});
    EXPECT_EQ(result.status, 0);
    // With position 0, rfind() can match only at the very start, so this is a prefix test. It
    // checks the address and name lines and leaves the rest of the report open.
    EXPECT_EQ(result.out.rfind("      Address: 555:1/7@retro_x\n     BBS Name: Retro Seven\n", 0),
              0u)
        << result.out;
    // The domain in capitals must find the lower-case file.
    result = lumo({"-q", "555:1@RETRO_X"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "\nHost,1,Retro_Net,Here,Retro_Host,1-555-0001,9600\n"
                          ",7,Retro_Seven,Here,Retro_Sysop,1-555-0007,9600\n");
}

// Covers both ways to reach another network's net, by its domain and by its zone alone, and the
// case where -i rules the second one out.
TEST_F(Networks, ListsAnotherNetworksNet) {
    ProgramResult result = lumo({"-q", "21:1@fsxnet"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "\nHost,1,Net_One,Auckland,Host_One,64-9-555-0001,9600\n"
                          ",100,Hundred_BBS,Auckland,Fsx_Sysop,64-9-555-0100,9600,IBN\n");
    result = lumo({"-q", "-f", "21:1@fsxnet"});
    // The count takes in the Host line as well as node 100, hence 2.
    EXPECT_NE(result.out.find("   2 Systems Found"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("FSXNET.233"), std::string::npos) << result.out;
    // By its zone alone, the status display naming the list read.
    result = runOnTerminal(LUMO_PATH, "lumo", {"1337:3"}, dir.path());
    EXPECT_EQ(result.status, 0);
    // The default list is hunted first and its miss stays on the display. The line for the list
    // that has the zone follows directly, with nothing shown for FSXNET or OTHER. The file is
    // tqwnet.233 on disk but is displayed in capitals.
    EXPECT_EQ(result.err, kLumoBanner + " >>> NODELIST.233 <<<  Hunting for Zone 1337: NtFnd" +
                              statusLine("TQWNET.233", "1337", "Fnd!", "3", "Fnd!") + "\n");
    // -i keeps to its base.
    result = lumo({"-q", "-i", "nodelist", "21:1"});
    // Zone 21 is in fsxnet's list in the same directory, yet naming a base with -i turns off the
    // search by zone, so nothing is listed.
    EXPECT_EQ(result.out, "");
}

// -i DIR is DIR/ however the address names its network.
TEST_F(Networks, KeepsTheDirectoryOfIForADomain) {
    // The only list lies in the subdirectory and the programs run one level above it, so a hit
    // proves that the directory was kept when the domain replaced the base name.
    TempDir outside;
    std::filesystem::create_directory(outside.file("sub"));
    outside.write("sub/FSXNET.233", nodelistText(kFsxnet));
    // Without the slash "sub" could also be read as the base name of a list. Both spellings must
    // give the same result.
    for (const char *base : {"sub", "sub/"}) {
        SCOPED_TRACE(base);
        ProgramResult looked = pinta({"-q", "-i", base, "21:1/100@fsxnet"}, &outside);
        EXPECT_EQ(looked.status, 0);
        EXPECT_EQ(looked.out, nodeReport("21:1/100@fsxnet", "Hundred BBS", "Fsx Sysop",
                                         "64-9-555-0100", "Auckland", "9600", "IBN"));
        ProgramResult listed = lumo({"-q", "-i", base, "21:1@fsxnet"}, &outside);
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, "\nHost,1,Net_One,Auckland,Host_One,64-9-555-0001,9600\n"
                              ",100,Hundred_BBS,Auckland,Fsx_Sysop,64-9-555-0100,9600,IBN\n");
    }
}

// Every network of the directory is tried and searched, however many.
TEST(ManyNetworks, AreEachSearched) {
    TempDir dir;
    // Network i gets the file NETi.233, padded to two digits, and the zone 100 + i: 1 gives
    // NET01.233 with zone 101, and 70 gives NET70.233 with zone 170. Each zone is in one list
    // only.
    for (int i = 1; i <= 70; ++i) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "NET%02d.233", i);
        dir.write(stem, nodelistText(header("Net", "233") + "Zone," + std::to_string(100 + i) +
                                     ",Zone_Of_Net,Here,Sysop,1-555-0001,9600\n"
                                     "Host,1,Network_" +
                                     std::to_string(i) + ",Here,Sysop,1-555-0001,9600\n"));
    }
    // The test asks for the last network in name order, which any fixed limit below 70 would lose.
    // The search term is lower case with an underscore, while the result prints "Network 70".
    ProgramResult result = runProgram(PINTA_PATH, "pinta", {"-q", "-n", "network_70"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "170:1/0@net70    Host   Network 70                     Here           "
                          "          Sysop\n");
    // Looks up the same entry by its zone, with no NODELIST file in the directory to start from.
    // Node 0 is the Host line itself, so the report carries the "Host" status.
    result = runProgram(PINTA_PATH, "pinta", {"-q", "170:1/0"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, withStatus(nodeReport("170:1/0@net70", "Network 70", "Sysop",
                                                "1-555-0001", "Here", "9600"),
                                     "Host"));
    result = runProgram(LUMO_PATH, "lumo", {"-q", "170:1"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "\nHost,1,Network_70,Here,Sysop,1-555-0001,9600\n");
}

// A search without -i covers all the lists and puts the domain on each line, even for fidonet,
// which a lookup by zone leaves out.
TEST_F(Networks, SearchesEveryNetwork) {
    // "two" matches in the sysop field as well as in the name: Europe is listed because its sysop
    // is Zone_Two. A Zone line's address repeats the zone as the net, hence 2:2/0.
    ProgramResult result = pinta({"-q", "-n", "two"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(
        result.out,
        "2:2/0@fidonet    Zone   Europe                         Brussels                 Zone Two\n"
        "2:250/2@fidonet         Fido Two                       London                   Fido "
        "Node\n"
        "2:2/0@other      Zone   Other Two                      Elsewhere                Other "
        "Zone\n"
        "2:250/2@other           Other Two BBS                  Elsewhere                Other "
        "Sysop\n");
    // With -i only that list is searched and the addresses carry no domain. Node 100 is absent
    // because "net" is in neither its name nor its sysop.
    result = pinta({"-q", "-i", "fsxnet", "-n", "net"});
    EXPECT_EQ(result.out, "21:21/0          Zone   fsxNet                         Wellington       "
                          "        Zone Sysop\n"
                          "21:21/0          Region fsxNet Region                  Wellington       "
                          "        Reg Sysop\n"
                          "21:1/0           Host   Net One                        Auckland         "
                          "        Host One\n");
    // Each of the three lines in tqwnet's list matches once, although the zone and node 101 match
    // in both name and sysop. Dropping -q does no harm here, as the banner does not go to standard
    // output.
    result = pinta({"-j", "-n", "tqw"});
    std::vector<std::string> domains;
    for (const Json &line : parseJsonLines<Json>(result.out))
        domains.push_back(line["domain"]);
    EXPECT_EQ(domains, (std::vector<std::string>{"tqwnet", "tqwnet", "tqwnet"}));
}

// No NODELIST file exists here, so both programs must find a list by the zone alone, one of them
// inside an archive.
TEST(NetworksWithoutFidonet, FindsTheirListsByZone) {
    TempDir dir;
    // The archive's extension keeps only the last two digits of the day number, z33 for 233, while
    // the member inside has the full number.
    writePacked(Packing::Zip, dir.file("fsxnet.z33"), "FSXNET.233", nodelistText(kFsxnet));
    dir.write("TQWNET.233", nodelistText(kTqwnet));
    ProgramResult result = runProgram(PINTA_PATH, "pinta", {"-q", "-j", "21:1/100"}, dir.path());
    EXPECT_EQ(result.status, 0);
    Json entry = Json::parse(result.out);
    // JSON keeps the domain in a field of its own, so the address stays "21:1/100" without the
    // "@fsxnet" of the text report.
    EXPECT_EQ(entry["domain"], "fsxnet");
    EXPECT_EQ(entry["address"], "21:1/100");
    result = runProgram(LUMO_PATH, "lumo", {"-q", "-j", "1337:3"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\"domain\":\"tqwnet\""), std::string::npos) << result.out;
    result = runProgram(PINTA_PATH, "pinta", {"-q", "-n", "hundred"}, dir.path());
    EXPECT_EQ(result.out, "21:1/100@fsxnet         Hundred BBS                    Auckland  "
                          "               Fsx Sysop\n");
    // Without any list of the zone: today's message and status.
    result = runProgram(PINTA_PATH, "pinta", {"-q", "9:1/1"}, dir.path());
    // With a default list present, an unknown zone such as 99:1/1 gives status 0 and "No entry
    // found". Without one, the same miss means that there is no list to read, hence status 3.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "No matching nodelist found\n");
}

} // namespace
