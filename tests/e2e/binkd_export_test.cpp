// kelvra-binkd end to end: the node line of each host rule, the systems
// left out and joined, the address arguments, several networks, and the
// -o file replaced whole or left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "archive_fixture.h"
#include "call_shim.h"
#include "json_lines.h"
#include "program_run.h"
#include "temp_dir.h"
#include "update_fixture.h"

namespace {

using Json = nlohmann::json;

// A list as distributed, its header's CRC the one its text gives.
std::string listText(const std::string &text) {
    return withItsCrc(nodelistText(text));
}

// Builds the list's opening comment line. The network named here does not by itself decide the
// domain: othernet.233 says Other in its header, and its node lines are still expected to end in
// @othernet.
std::string header(const std::string &network, const std::string &day) {
    return ";A " + network + " Nodelist for Friday, December 18, 2026 -- Day number " + day +
           " : 12345\n";
}

// A host name of length characters, in labels binkd and the decoder take.
std::string hostOfLength(char letter, std::size_t length) {
    // The tail takes 12 of the characters, so length must be more than 12; a smaller one would
    // give the bare tail, with its leading dot.
    const std::string tail = ".example.org";
    std::string host;
    while (host.size() + tail.size() < length) {
        // Puts a dot after every 50 letters, which keeps labels under DNS's limit of 63. A length
        // of 80 leaves 68 characters before the tail: 50 letters, a dot and 17 letters.
        if (!host.empty() && host.size() % 51 == 50)
            host += '.';
        else
            host += letter;
    }
    return host + tail;
}

// Listings of one node, each with one host, whose joined hosts make a node
// line of length characters: "node 2:5020/NODE@fidonet " and the hosts.
std::string listingsForLine(int node, std::size_t length) {
    // The last host gets whatever length remains. Keeping at least 20 characters for it leaves
    // room for the 12 of hostOfLength's tail and some letters before it.
    const std::size_t kHost = 80, kLastAtLeast = 20;
    // What the hosts and the semicolons between them may fill. For node 90 the start of the line
    // is 23 characters, so a line of 1025 leaves 1002.
    std::size_t hosts = length - ("node 2:5020/" + std::to_string(node) + "@fidonet ").size();
    // A full host counts 81, its semicolon included. For 1002 this gives (1002 - 20) / 81 = 12
    // full hosts, and the last one takes 1002 - 12 * 81 = 30 characters; for node 91, one
    // character shorter in all, it takes 29.
    std::size_t whole = (hosts - kLastAtLeast) / (kHost + 1);
    std::string lines;
    // Runs once more than whole, as the last turn makes the shorter host: nodes 90 and 91 get 13
    // listings apiece.
    for (std::size_t i = 0; i <= whole; ++i) {
        std::size_t size = i < whole ? kHost : hosts - whole * (kHost + 1);
        // The letter changes from one listing to the next, so no two hosts are equal; equal ones
        // would be joined into one and the line would come out too short. Starting from 'a', the
        // letters last for 26 hosts.
        lines += "," + std::to_string(node) + ",Long,Moscow,Long_Sysop,7-495-555-0091,9600,IBN:" +
                 hostOfLength(static_cast<char>('a' + i), size) + "\n";
    }
    return lines;
}

// Every host rule, one node each (the rule in the system's name), in zone 2;
// zone 3's Zone and Region lines share 3:3/0.
const std::string kFidonet =
    header("FidoNet", "352") +
    "Zone,2,Europe,Brussels,Zone_Two,32-2-555-0002,9600,CM\n"
    "Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-555-5020,9600,CM\n"
    ",1,Own_Host,Moscow,S1,7-495-555-0001,9600,IBN:own.example.org\n"
    ",2,Own_Host_And_Port,Moscow,S2,7-495-555-0002,9600,IBN:own.example.org:24555\n"
    ",3,Every_INA,Moscow,S3,7-495-555-0003,9600,CM,IBN,INA:a.example.org,INA:b.example.org\n"
    ",4,The_Flags_Port,Moscow,S4,7-495-555-0004,9600,IBN:24556,INA:a.example.org,"
    "INA:b.example.org:2000\n"
    ",5,INAs_Own_Port_And_IP,Moscow,S5,7-495-555-0005,9600,IBN,INA:a.example.org:24555,"
    "IP:c.example.org\n"
    ",6,Flag_Hosts_First,Moscow,S6,7-495-555-0006,9600,IBN:24555,ibn:own.example.org,"
    "INA:a.example.org\n"
    ",7,IPv6,Moscow,S7,7-495-555-0007,9600,IBN:[2001:db8::1],IBN:[2001:db8::2]:24555,"
    "IBN:2001:db8::3\n"
    ",8,Final_Dot,Moscow,S8,7-495-555-0008,9600,IBN,INA:evg33.ru.\n"
    ",9,bbs.example.com,Moscow,S9,7-495-555-0009,9600,IBN:24555,IBN\n"
    ",10,Phone_Address,Moscow,S10,000-069-55-228-237,9600,IBN,IBN:24555\n"
    ",11,No_Address,Moscow,S11,000-0-0-0-0,9600,IBN\n"
    ",12,A_Port_Alone,Moscow,S12,7-495-555-0012,9600,IBN:24555\n"
    ",13,bbs.example.com,Moscow,S13,7-495-555-0013,9600,IBN,INA:a.example.org\n"
    ",14,Each_Once,Moscow,S14,7-495-555-0014,9600,IBN:Own.Example.org,IBN:own.example.org,"
    "IBN,IBN:24554,INA:a.example.org\n"
    ",15,bbs.example.com,Moscow,S15,7-495-555-0015,9600,IBN:own.example.org,IBN:24555\n"
    ",16,Telnet_Too,Moscow,S16,7-495-555-0016,9600,ITN:2323,IBN,IFC,INA:a.example.org\n"
    "Down,17,Down_BBS,Moscow,S17,7-495-555-0017,9600,IBN:down.example.org\n"
    "Hold,18,Hold_BBS,Moscow,S18,7-495-555-0018,9600,IBN:hold.example.org\n"
    "Pvt,19,Pvt_BBS,Moscow,S19,-Unpublished-,300,IBN:pvt.example.org\n"
    ",20,No_IBN,Moscow,S20,7-495-555-0020,9600,ITN:telnet.example.org,INA:a.example.org\n"
    ",21,No_Endpoint,Moscow,S21,7-495-555-0021,9600,IBN:bad_host,IBN:99999,IBN:0\n"
    ",22,Twice,Moscow,S22,7-495-555-0022,9600,IBN:first.example.org\n"
    ",23,Between,Moscow,S23,7-495-555-0023,9600,IBN:between.example.org\n"
    ",22,Twice,Moscow,S22,7-495-555-0022,9600,IBN:second.example.org,IBN:first.example.org\n" +
    listingsForLine(90, 1025) + listingsForLine(91, 1024) +
    "Zone,3,Asia,Tokyo,Zone_Three,81-3-555-0003,9600,IBN:zone.example.org\n"
    "Region,3,Asia_Region,Tokyo,Region_Three,81-3-555-0013,9600,IBN:region.example.org\n";

// The two comment lines that head a list's output. The zone is the first one in the list, not the
// one asked for: a run for zone 3 of kFidonet still expects "# domain fidonet <outbound> 2". A
// count of 0 takes the plural.
std::string comments(const std::string &list, const std::string &domain, int systems, int zone) {
    return "# binkd node lines from " + list + " (" + domain + "): " + std::to_string(systems) +
           (systems == 1 ? " system\n" : " systems\n") + "# domain " + domain + " <outbound> " +
           std::to_string(zone) + "\n";
}

// Output for kFidonet alone; systems must equal the number of node lines in lines, since the
// program states that count in its first comment.
std::string fidonetLines(int systems, const std::string &lines) {
    return comments("NODELIST.352", "fidonet", systems, 2) + lines;
}

// Expected on standard error whenever a run covers node 90, whose line is 1025 characters. It is a
// notice and not a failure: such runs still end with status 0.
const std::string kTooLong =
    "2:5020/90@fidonet: its node line would be longer than binkd reads, 1024 characters "
    "(left out)\n";

class BinkdExport : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so a test that damages or replaces
    // files in dir does not affect the next one.
    void SetUp() override { dir.write("NODELIST.352", listText(kFidonet)); }
    ProgramResult run(const std::vector<std::string> &arguments, const TempDir *in = nullptr) {
        return runProgram(KELVRA_BINKD_PATH, "kelvra-binkd", arguments, (in ? *in : dir).path());
    }
    TempDir dir;
};

TEST_F(BinkdExport, WritesTheHostsOfEachRule) {
    // A port in a bare IBN flag goes to the INA hosts and wins over theirs (node 4: port 2000
    // gives way to 24556); without one, an INA host keeps its own (node 5). Port 24554 is left
    // unwritten. Hosts are compared without letter case and the first spelling stays (node 14).
    // The system's name serves as host only when no flag names one (9 against 13 and 15), and a
    // phone number can hold an IPv4 address (10). With no address at all, the host is "*" (11,
    // 12).
    const struct {
        const char *node;
        // Nodes 17 and 18 are empty for being Down and Hold, 20 for lacking IBN although it has an
        // INA host, and 21 because its IBN values are all unusable: a host with an underscore, and
        // ports 99999 and 0. Such a flag does not fall back to "*" as a bare IBN does. A Pvt
        // system (19) is written.
        std::string hosts; // "": no line
    } cases[] = {
        {"1", "own.example.org"},
        {"2", "own.example.org:24555"},
        {"3", "a.example.org;b.example.org"},
        {"4", "a.example.org:24556;b.example.org:24556"},
        {"5", "a.example.org:24555;c.example.org"},
        {"6", "own.example.org;a.example.org:24555"},
        {"7", "[2001:db8::1];[2001:db8::2]:24555;[2001:db8::3]"},
        {"8", "evg33.ru."},
        {"9", "bbs.example.com:24555;bbs.example.com"},
        {"10", "69.55.228.237;69.55.228.237:24555"},
        {"11", "*"},
        {"12", "*:24555"},
        {"13", "a.example.org"},
        {"14", "Own.Example.org;a.example.org"},
        {"15", "own.example.org"},
        {"16", "a.example.org"},
        {"17", ""},
        {"18", ""},
        {"19", "pvt.example.org"},
        {"20", ""},
        {"21", ""},
        {"22", "first.example.org;second.example.org"},
    };
    for (const auto &c : cases) {
        std::string address = std::string("2:5020/") + c.node;
        SCOPED_TRACE(address);
        // Each node gets a run of its own, so the system count in the comment lines is 1 and a
        // wrong host shows up under its own address.
        ProgramResult result = run({address});
        // When nothing matches, the two comment lines are missing as well, and only the status
        // tells the caller.
        if (c.hosts.empty()) {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
        } else {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out,
                      fidonetLines(1, "node " + address + "@fidonet " + c.hosts + "\n"));
        }
        EXPECT_EQ(result.err, "");
    }
}

// The Zone and the Region line of fsxNet-like lists are one system; its
// line stands where it was first listed, so does a node listed twice in a
// net; a line of binkd's 1024 characters is written, one longer left out.
TEST_F(BinkdExport, WritesEverySystemInListOrder) {
    ProgramResult result = run({"-q"});
    EXPECT_EQ(result.status, 0);
    // Node 90 is reported even under -q, which silences the status display but not notices about
    // systems left out.
    EXPECT_EQ(result.err, kTooLong);
    std::vector<std::string> lines;
    // Splits at each newline and drops it. Text after the last newline would not be counted, so
    // the number of lines checked next also requires the output to end in a newline.
    for (std::size_t at = 0, end; (end = result.out.find('\n', at)) != std::string::npos;
         at = end + 1)
        lines.push_back(result.out.substr(at, end - at));
    // Two comment lines and 21 systems: nodes 1 to 16, 19, 22, 23 and 91 of net 5020, and 3:3/0.
    // This must be an ASSERT, as the checks below index into lines.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "# binkd node lines from NODELIST.352 (fidonet): 21 systems");
    EXPECT_EQ(lines[1], "# domain fidonet <outbound> 2");
    EXPECT_EQ(lines[2], "node 2:5020/1@fidonet own.example.org");
    // Node 16 stands at index 17, after the two comment lines and fifteen nodes; node 19 follows
    // directly because 17 and 18 give no line.
    EXPECT_EQ(lines[17], "node 2:5020/16@fidonet a.example.org");
    EXPECT_EQ(lines[18], "node 2:5020/19@fidonet pvt.example.org");
    // Node 22 is listed both before and after node 23. Its second listing adds a host to the line
    // at the first position, and first.example.org, present in both, is written once.
    EXPECT_EQ(lines[19], "node 2:5020/22@fidonet first.example.org;second.example.org");
    EXPECT_EQ(lines[20], "node 2:5020/23@fidonet between.example.org");
    // The newline was cut off when splitting, so the limit of 1024 counts the characters of the
    // line without it.
    EXPECT_EQ(lines[21].size(), 1024u);
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(lines[21].rfind("node 2:5020/91@fidonet a", 0), 0u);
    EXPECT_EQ(lines[22], "node 3:3/0@fidonet zone.example.org;region.example.org");
}

TEST_F(BinkdExport, KeepsTheLinesToTheAddressesGiven) {
    const std::string one = "node 2:5020/1@fidonet own.example.org\n";
    const std::string two = "node 2:5020/2@fidonet own.example.org:24555\n";
    const std::string zone3 = "node 3:3/0@fidonet zone.example.org;region.example.org\n";
    // The addresses only select: "several" names them in reverse and expects list order. Status 1
    // means well-formed addresses that match no exportable system; status 3 means an argument that
    // cannot be used. The number too large, 2147483648, is one more than a signed 32-bit integer
    // holds.
    const RunCase rows[] = {
        {"a node", {"2:5020/1"}, 0, fidonetLines(1, one), ""},
        {"its domain in any letter case", {"2:5020/1@FidoNet"}, 0, fidonetLines(1, one), ""},
        {"several, in list order",
         {"3", "2:5020/2", "2:5020/1"},
         0,
         fidonetLines(3, one + two + zone3),
         ""},
        {"the same twice", {"2:5020/1", "2:5020/1"}, 0, fidonetLines(1, one), ""},
        {"a zone", {"3"}, 0, fidonetLines(1, zone3), ""},
        {"a net that is a zone's region", {"3:3"}, 0, fidonetLines(1, zone3), ""},
        {"a net", {"2:5020"}, 0, "", kTooLong},
        {"nothing there", {"2:5021"}, 1, "", ""},
        {"a Down system alone", {"2:5020/17"}, 1, "", ""},
        {"no address", {"2:x"}, 3, "", "2:x: Invalid address format\n"},
        {"a point", {"2:5020/1.1"}, 3, "", "2:5020/1.1: Invalid address format\n"},
        {"a net without its zone", {"5020/1"}, 3, "", "5020/1: Invalid address format\n"},
        {"a number too large", {"2147483648"}, 3, "", "2147483648: Invalid address format\n"},
        {"an empty domain", {"2@"}, 3, "", "2@: Invalid address format\n"},
        {"a domain no list has", {"2@fsxnet"}, 3, "", "No matching nodelist found for @fsxnet\n"},
        {"an option it has not", {"-x"}, 3, "", ""},
    };
    for (const RunCase &row : rows) {
        SCOPED_TRACE(row.title);
        ProgramResult result = run(row.arguments);
        EXPECT_EQ(result.status, row.status);
        // The whole net includes the long line of node 91, so only the start of the output is
        // compared. It counts 20 systems, the 21 of the full list without 3:3/0. The row's empty
        // output text is not used.
        if (row.title == std::string("a net")) {
            EXPECT_EQ(result.out.rfind(fidonetLines(20, one + two), 0), 0u) << result.out;
        } else {
            EXPECT_EQ(result.out, row.out);
        }
        // getopt's report is followed by the whole usage text; comparing just its start keeps this
        // test independent of the wording of the options.
        if (row.title == std::string("an option it has not")) {
            EXPECT_EQ(
                result.err.rfind("kelvra-binkd: invalid option -- 'x'\n Usage: kelvra-binkd", 0),
                0u)
                << result.err;
        } else {
            EXPECT_EQ(result.err, row.err);
        }
    }
}

TEST_F(BinkdExport, ShowsEachListOnATerminal) {
    ProgramResult shown =
        runOnTerminal(KELVRA_BINKD_PATH, "kelvra-binkd", {"2:5020/1"}, dir.path());
    EXPECT_EQ(shown.status, 0);
    // The runs above expect an empty standard error without -q, so this heading appears on a
    // terminal only. It goes to standard error, which keeps it out of node lines that are
    // redirected to a file.
    EXPECT_EQ(shown.err, " >>> NODELIST.352 <<<  Binkp systems: \n");
    ProgramResult quiet =
        runOnTerminal(KELVRA_BINKD_PATH, "kelvra-binkd", {"-q", "2:5020/1"}, dir.path());
    // With -q even a terminal shows no heading.
    EXPECT_EQ(quiet.err, "");
}

// pinta -j and the node lines read the flags with one decoder.
TEST_F(BinkdExport, HoldsTheHostsThatJsonShows) {
    // IBN is the only protocol flag of these four nodes, so the whole "internet" array is expected
    // in the node line.
    for (const char *node : {"2:5020/3", "2:5020/4", "2:5020/5", "2:5020/8"}) {
        SCOPED_TRACE(node);
        ProgramResult json = runProgram(PINTA_PATH, "pinta", {"-j", node}, dir.path());
        std::vector<Json> entries = parseJsonLines<Json>(json.out);
        // Stops the test before entries[0] is read when pinta printed no entry.
        ASSERT_EQ(entries.size(), 1u);
        std::string hosts;
        for (const Json &address : entries[0]["internet"]) {
            if (!hosts.empty())
                hosts += ';';
            hosts += address["host"].get<std::string>();
            // JSON states the port always, while a node line leaves out 24554; adding it here
            // would make equal endpoints look different.
            if (address["port"] != 24554)
                hosts += ":" + std::to_string(address["port"].get<int>());
        }
        EXPECT_EQ(run({node}).out,
                  fidonetLines(1, "node " + std::string(node) + "@fidonet " + hosts + "\n"));
    }
}

// Every network's list of the directory, FidoNet's first, each address
// with its network's domain; -i keeps to one base.
TEST(BinkdNetworks, WritesTheLinesOfEveryNetwork) {
    // The three lists use zones 1, 21 and 2, and FidoNet's and othernet's both have a net 250 with
    // a node 2, so only zone and domain tell their lines apart.
    TempDir dir;
    dir.write("NODELIST.352",
              listText(header("FidoNet", "352") +
                       "Zone,1,North_America,Here,Z1,1-555-0001,9600\n"
                       "Host,250,Net,There,H,1-555-0250,9600\n"
                       ",2,Fido_Two,There,S,1-555-0252,9600,IBN:fido.example.org\n"));
    dir.write(
        "FSXNET.233",
        listText(header("fsxNet", "233") +
                 "Zone,21,fsxNet,Wellington,Z,64-4-555-0021,9600,INA:z.example.nz,IBN\n"
                 "Region,21,Region,Wellington,R,64-4-555-0121,9600,INA:z.example.nz,IBN:24556\n"
                 "Host,1,Net_One,Auckland,H,64-9-555-0001,9600\n"
                 ",100,Hundred,Auckland,S,64-9-555-0100,9600,IBN:[2001:db8::100]\n"));
    // Written in lower case here but expected as OTHERNET.233 in the comment lines: the program
    // shows list names in capitals.
    dir.write("othernet.233",
              listText(header("Other", "233") + "Zone,2,Other,Elsewhere,Z,9-555-0002,9600\n"
                                                "Host,250,Other_Net,Elsewhere,H,9-555-0250,9600\n"
                                                ",2,Other_Two,Elsewhere,S,9-555-0252,9600,IBN\n"));
    const std::string fidonet = comments("NODELIST.352", "fidonet", 1, 1);
    // Two systems: the Zone and Region lines share 21:21/0, and net 1 adds node 100, its Host line
    // having no IBN. The two listings of 21:21/0 name the same host, but on different ports, so
    // both endpoints stay.
    const std::string fsxnet = comments("FSXNET.233", "fsxnet", 2, 21);
    const std::string other = comments("OTHERNET.233", "othernet", 1, 2);
    const std::string fidoLine = "node 1:250/2@fidonet fido.example.org\n";
    const std::string fsxLines = "node 21:21/0@fsxnet z.example.nz;z.example.nz:24556\n"
                                 "node 21:1/100@fsxnet [2001:db8::100]\n";
    // A bare IBN with no host flag, and Other_Two cannot be a host name, which leaves "*".
    const std::string otherLine = "node 2:250/2@othernet *\n";
    // The comment lines of all lists come first, then the node lines of all lists. A list that was
    // searched without a match still gets its comment lines, with 0 systems, as long as some other
    // list matches; a domain or -i keeps a list out entirely. -i fsxnet finds FSXNET.233 whatever
    // the letter case.
    const RunCase rows[] = {
        {"every network", {}, 0, fidonet + fsxnet + other + fidoLine + fsxLines + otherLine, ""},
        {"one network by its domain", {"21@FSXNET"}, 0, fsxnet + fsxLines, ""},
        {"a zone in every network",
         {"2"},
         0,
         comments("NODELIST.352", "fidonet", 0, 1) + comments("FSXNET.233", "fsxnet", 0, 21) +
             other + otherLine,
         ""},
        {"-i keeps to its base", {"-i", "fsxnet"}, 0, fsxnet + fsxLines, ""},
        {"-i and a domain of another list",
         {"-i", "fsxnet", "2@othernet"},
         3,
         "",
         "No matching nodelist found for @othernet\n"},
        {"-i with no list", {"-i", "nothing"}, 3, "", "No matching nodelist found\n"},
    };
    for (const RunCase &row : rows)
        expectRun(KELVRA_BINKD_PATH, "kelvra-binkd", row, dir.path());

    // Without a list the run fails with status 3 and prints no comment lines, even though no
    // address or base was asked for.
    TempDir empty;
    expectRun(KELVRA_BINKD_PATH, "kelvra-binkd",
              {"no list at all", {}, 3, "", "No matching nodelist found\n"}, empty.path());
}

// A network binkd cannot name apart: a domain longer than binkd reads, or
// one that FidoNet's list has already.
TEST(BinkdNetworks, PassesOverANetworkItCannotName) {
    TempDir dir;
    // The domain comes from the file's name, as the message below shows: the header says Long,
    // which would be short enough.
    const std::string stem(33, 'x');
    dir.write(stem + ".233", listText(header("Long", "233") +
                                      "Zone,5,Z,Here,Z,1-555-0005,9600,IBN:z.example.org\n"));
    // Both FidoNet lists hold 1:1/0 but with different hosts, so the output shows which one was
    // used. NODELIST.352 keeps the domain although FIDONET.233 comes before it both in the
    // alphabet and in the order of writing.
    dir.write("FIDONET.233", listText(header("FidoNet", "233") +
                                      "Zone,1,Z,Here,Z,1-555-0001,9600,IBN:two.example.org\n"));
    dir.write("NODELIST.352", listText(header("FidoNet", "352") +
                                       "Zone,1,Z,Here,Z,1-555-0001,9600,IBN:one.example.org\n"));
    ProgramResult result = runProgram(KELVRA_BINKD_PATH, "kelvra-binkd", {}, dir.path());
    // Passing over a network for its name is no failure, unlike passing over a list whose CRC
    // fails, which ends with status 2.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              comments("NODELIST.352", "fidonet", 1, 1) + "node 1:1/0@fidonet one.example.org\n");
    EXPECT_EQ(result.err,
              "FIDONET.233: its domain \"fidonet\" is that of NODELIST.352 (passed over)\n" + stem +
                  ".233: its domain \"" + stem + "\" is none that binkd reads (passed over)\n");
}

// A list that cannot be read whole writes nothing, so no file is replaced
// by a part of its lines.
TEST(BinkdNetworks, WritesNothingWhenAListCannotBeRead) {
    TempDir dir;
    dir.write("NODELIST.352", listText(header("FidoNet", "352") +
                                       "Zone,1,Z,Here,Z,1-555-0001,9600,IBN:one.example.org\n"));
    writePacked(
        Packing::Gzip, dir.file("fsxnet.gz"), "FSXNET.233",
        listText(header("fsxNet", "233") + "Zone,21,Z,Here,Z,1-555-0021,9600,IBN:z.example.org\n"));
    std::string bytes = dir.read("fsxnet.gz");
    // A gzip file ends with four bytes of CRC-32 and four of length, so the eighth byte from the
    // end is the first of the CRC. Flipping bits there leaves the packed text intact, and the
    // fault appears only once the whole member has been read.
    bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 0x55);
    dir.write("fsxnet.gz", bytes);
    dir.write("nodelist.inc", "old lines\n");
    // NODELIST.352 is sound and could be exported. Both runs must hold its lines back all the
    // same, whether they would go to standard output or to the file.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-o", "nodelist.inc"}}) {
        ProgramResult result = runProgram(KELVRA_BINKD_PATH, "kelvra-binkd", arguments, dir.path());
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("fsxnet.gz: gzip bad CRC: 0x", 0), 0u) << result.err;
        EXPECT_EQ(dir.read("nodelist.inc"), "old lines\n");
    }
}

// Only a list that holds its own CRC gives node lines: a newer one that
// fails (cut mid-line by a transfer that stopped) is passed over for the
// one before it, the run ends with status 2 and the -o file is left as it
// was; -f names a network whose list is read all the same.
TEST(BinkdNetworks, ExportsOnlyAListThatHoldsItsCrc) {
    TempDir dir;
    const std::string older = listText(header("FidoNet", "345") +
                                       "Zone,1,Z,Here,Z,1-555-0001,9600,IBN:older.example.org\n");
    const std::string newer =
        listText(header("FidoNet", "352") + "Zone,1,Z,Here,Z,1-555-0001,9600,IBN:one.example.org\n"
                                            "Host,250,Net,There,H,1-555-0250,9600\n"
                                            ",2,Two,There,S,1-555-0252,9600,IBN:two.example.org\n");
    // Cuts node 2's line just before its IBN flag. The header survives with the CRC of the full
    // text, so the stated and the computed value differ, and node 2 has nothing left to export.
    const std::string cut = newer.substr(0, newer.find("IBN:two"));
    dir.write("NODELIST.345", older);
    dir.write("NODELIST.352", cut);
    dir.write("nodelist.inc", "old lines\n");
    const std::string counted = countedText(cut);
    char fails[128];
    // Both values are worked out by the test's own helpers, so the message is compared in full;
    // the computed one is padded with zeros to five digits.
    std::snprintf(fails, sizeof fails,
                  "NODELIST.352: CRC fails: stated %s, computed %05u (passed over)\n",
                  statedCrcOf(newer).c_str(), crc16(counted));
    const std::string olderLines =
        comments("NODELIST.345", "fidonet", 1, 1) + "node 1:1/0@fidonet older.example.org\n";
    // Falling back to NODELIST.345 still prints its lines on standard output, but a file is not
    // replaced with older data. -f acts only on the network it names: with fsxnet, FidoNet's newer
    // list is passed over as before; with FidoNet, in any letter case, the cut list is used,
    // without a message, and gives its one remaining system.
    const RunCase rows[] = {
        {"standard output", {}, 2, olderLines, fails},
        {"the -o file",
         {"-o", "nodelist.inc"},
         2,
         "",
         std::string(fails) + "nodelist.inc: a list was passed over, left as it was\n"},
        {"-f for another network", {"-f", "fsxnet"}, 2, olderLines, fails},
        {"-f for its network",
         {"-f", "FidoNet"},
         0,
         comments("NODELIST.352", "fidonet", 1, 1) + "node 1:1/0@fidonet one.example.org\n",
         ""},
    };
    for (const RunCase &row : rows) {
        expectRun(KELVRA_BINKD_PATH, "kelvra-binkd", row, dir.path());
        // Checked after the rows without -o too, which must not touch the file either.
        EXPECT_EQ(dir.read("nodelist.inc"), "old lines\n");
    }
    // A domain with a dot is refused as an argument error, with the usage text, before it is
    // compared with any list.
    ProgramResult result = runProgram(KELVRA_BINKD_PATH, "kelvra-binkd", {"-f", "a.b"}, dir.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err.rfind("a.b: Invalid domain\n Usage: kelvra-binkd", 0), 0u) << result.err;
}

// The directory iterator also returns names that begin with a dot, so a hidden working file left
// behind makes the comparison of names fail.
std::set<std::string> names(const TempDir &dir) {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        found.insert(entry.path().filename().string());
    return found;
}

struct stat statusOf(const std::string &path) {
    struct stat status = {};
    // GoogleTest's ASSERT macros need a function returning void, so this one can only EXPECT. When
    // stat fails, the caller gets the zeroed struct. stat follows a symbolic link to its target.
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

class BinkdFile : public BinkdExport {
protected:
    ProgramResult write(const std::vector<std::string> &arguments = {"2:5020/1"},
                        const RunOptions &options = RunOptions()) {
        // Puts -o first, so arguments holds only what differs between tests. Relative names
        // resolve in dir, where the program runs.
        std::vector<std::string> all = {"-o", "nodelist.inc"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgramWith(KELVRA_BINKD_PATH, "kelvra-binkd", all, dir.path(), options);
    }
    const std::string lines = fidonetLines(1, "node 2:5020/1@fidonet own.example.org\n");
};

TEST_F(BinkdFile, WritesANewFileUnderTheUmask) {
    // The program inherits the mask of the test process. 027 takes write from the group and
    // everything from others, so the usual 0666 becomes 0640. The old mask is put back at once, as
    // it would otherwise carry over to later tests.
    mode_t mask = umask(027);
    ProgramResult result = write();
    umask(mask);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    // With -o, the count goes to standard error and standard output stays empty.
    EXPECT_EQ(result.err, "nodelist.inc: 1 system, written\n");
    EXPECT_EQ(dir.read("nodelist.inc"), lines);
    EXPECT_EQ(statusOf(dir.file("nodelist.inc")).st_mode & 07777, 0640u);
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "nodelist.inc"}));
}

TEST_F(BinkdFile, ReplacesAFileWholeAndKeepsItsMode) {
    dir.write("nodelist.inc", "node 2:5020/1@fidonet old.example.org\n");
    // 0604 is a mode that common umasks do not produce from 0666, so finding it afterwards shows
    // that it was taken from the old file.
    ASSERT_EQ(chmod(dir.file("nodelist.inc").c_str(), 0604), 0);
    // The old file keeps its inode until the new one is moved over it, so the two numbers cannot
    // be equal by reuse.
    ino_t before = statusOf(dir.file("nodelist.inc")).st_ino;
    ProgramResult result = write();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "nodelist.inc: 1 system, written\n");
    EXPECT_EQ(dir.read("nodelist.inc"), lines);
    struct stat after = statusOf(dir.file("nodelist.inc"));
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_NE(after.st_ino, before); // renamed into place, never written over
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "nodelist.inc"}));
}

TEST_F(BinkdFile, LeavesAFileThatWouldNotChangeUntouched) {
    ASSERT_EQ(write().status, 0);
    struct stat first = statusOf(dir.file("nodelist.inc"));
    // Sets the file's times far into the past. Without this, a rewrite within the same second as
    // the first run could leave the seconds of the time unchanged and go unnoticed.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("nodelist.inc").c_str(), old, 0), 0);
    ProgramResult again = write();
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "nodelist.inc: 1 system, unchanged: left as it was\n");
    struct stat second = statusOf(dir.file("nodelist.inc"));
    // The same inode rules out a replacement, and the old time rules out writing into the file.
    EXPECT_EQ(second.st_ino, first.st_ino);
    EXPECT_EQ(second.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "nodelist.inc"}));
    // A byte more or less is a change.
    dir.write("nodelist.inc", lines + "\n");
    EXPECT_EQ(write().err, "nodelist.inc: 1 system, written\n");
    EXPECT_EQ(dir.read("nodelist.inc"), lines);
}

TEST_F(BinkdFile, LeavesTheFileAsItWasWhenNothingMatches) {
    dir.write("nodelist.inc", "old lines\n");
    // An empty result must not wipe out a working configuration, so the file is not even reduced
    // to its comment lines.
    ProgramResult result = write({"2:5021"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "nodelist.inc: no system matched, left as it was\n");
    EXPECT_EQ(dir.read("nodelist.inc"), "old lines\n");
}

TEST_F(BinkdFile, ReplacesTheFileALinkNames) {
    std::filesystem::create_directory(dir.file("etc"));
    dir.write("etc/nodes.inc", "old lines\n");
    // The link's target is relative and so resolves from the directory that holds the link.
    ASSERT_EQ(symlink("etc/nodes.inc", dir.file("nodelist.inc").c_str()), 0);
    EXPECT_EQ(write().status, 0);
    // A move onto the link's own name would have turned it into a regular file and left
    // etc/nodes.inc with its old lines.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("nodelist.inc")));
    EXPECT_EQ(dir.read("etc/nodes.inc"), lines);
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "etc", "nodelist.inc"}));
}

TEST_F(BinkdFile, RefusesWhatItMustNotReplace) {
    std::filesystem::create_directory(dir.file("nodelist.inc"));
    ProgramResult result = write();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "nodelist.inc: Not a regular file\n");

    // The output file here is the list being read; replacing it would destroy the input. The list
    // is compared with its full text afterwards.
    ProgramResult list = runProgram(KELVRA_BINKD_PATH, "kelvra-binkd",
                                    {"-o", "NODELIST.352", "2:5020/1"}, dir.path());
    EXPECT_EQ(list.status, 3);
    EXPECT_EQ(list.err, "NODELIST.352: input file is output file\n");
    EXPECT_EQ(dir.read("NODELIST.352"), listText(kFidonet));

    ProgramResult missing = runProgram(KELVRA_BINKD_PATH, "kelvra-binkd",
                                       {"-o", "no/such/nodelist.inc", "2:5020/1"}, dir.path());
    EXPECT_EQ(missing.status, 2);
    // The message names the directory, since that is what is missing, and not the file to be made
    // in it.
    EXPECT_EQ(missing.err, "no/such/: No such file or directory\n");
}

TEST_F(BinkdFile, LeavesNothingBehindWhenTheDiskIsFull) {
    dir.write("nodelist.inc", "old lines\n");
    RunOptions full;
    // A limit on file size makes the write fail partway, with no need for a disk that is really
    // full. The full export is far over 100 bytes, as node 91's line alone has 1024 characters.
    full.fileSizeLimit = 100;
    ProgramResult result = write({"-q"}, full);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, kTooLong + "nodelist.inc: File too large\n");
    EXPECT_EQ(dir.read("nodelist.inc"), "old lines\n");
    // The partly written file must be gone too.
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "nodelist.inc"}));
}

// The calls that replace the file, in their order: a file without a name,
// its mode, its data on the disk, a hidden name for it, the move over the
// file, the directory on the disk; a hidden file from the start where the
// file system refuses one without a name.
TEST_F(BinkdFile, IsReplacedByCallsThatKeepItSafe) {
    const struct {
        const char *title;
        std::string fail;
        // The order matters: the data is synced before the rename, so that after a crash the name
        // cannot lead to a file whose contents never reached the disk, and the directory is synced
        // after it, so that the rename itself lasts. The refused tmpfile is still recorded in the
        // second case, but linkat is missing, as that file has a name from the start.
        std::vector<std::string> calls;
    } cases[] = {
        {"a file without a name",
         "",
         {"tmpfile", "fchmod 0640", "fsync file", "linkat 0x400", "rename nodelist.inc",
          "fsync directory"}},
        {"a hidden file where the file system makes none without a name",
         "tmpfile:95",
         {"tmpfile", "fchmod 0640", "fsync file", "rename nodelist.inc", "fsync directory"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Also resets the second case: with the lines from the first still in place, the file
        // would count as unchanged and none of these calls would be made.
        dir.write("nodelist.inc", "old lines\n");
        // The expected "fchmod 0640" is this mode, carried over from the old file.
        chmod(dir.file("nodelist.inc").c_str(), 0640);
        std::remove(dir.file("calls.log").c_str());
        RunOptions options;
        options.environment = callShimEnvironment(dir.file("calls.log"), c.fail);
        ProgramResult result = write({"-q", "2:5020/1"}, options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(recordedCalls(dir.file("calls.log")), c.calls);
        EXPECT_EQ(dir.read("nodelist.inc"), lines);
        // The log lies in the same directory and would otherwise appear among the names.
        std::remove(dir.file("calls.log").c_str());
        EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "nodelist.inc"}));
    }
}

// Killed at any call that replaces the file (kill -9, the OOM killer), the
// run leaves the file as it was and nothing with a name but, between the
// hidden name and the move, a hidden file that the next run removes, as no
// run holds it any more.
TEST_F(BinkdFile, LeavesTheFileWholeWhenKilled) {
    // The prefix has tmpfile refused, which forces the way with a hidden file. Joined with a call
    // it gives, for example, "tmpfile:95,fsync:KILL".
    for (const char *calls : {"", "tmpfile:95,"}) {
        for (const char *call : {"tmpfile", "fchmod", "fsync", "linkat", "rename"}) {
            std::string fail = std::string(calls) + call + ":KILL";
            // Skips two pairs that make no sense with the prefix: one call cannot be both refused
            // and killed, and linkat is not made for a file that already has a name. Eight runs
            // remain, five without the prefix and three with it.
            if (fail == "tmpfile:95,tmpfile:KILL" || (calls[0] && std::string(call) == "linkat"))
                continue;
            SCOPED_TRACE(fail);
            dir.write("nodelist.inc", "old lines\n");
            RunOptions options;
            options.environment = callShimEnvironment(dir.file("calls.log"), fail);
            ProgramResult killed = write({"-q"}, options);
            std::remove(dir.file("calls.log").c_str());
            // 128 plus the signal's number is how a shell reports a program ended by a signal; it
            // shows that the kill really happened at the named call.
            EXPECT_EQ(killed.status, 128 + SIGKILL);
            EXPECT_EQ(dir.read("nodelist.inc"), "old lines\n");
            std::set<std::string> left = names(dir);
            // Stays empty when the kill left no hidden file. Both outcomes are accepted, and the
            // checks below follow whichever was found.
            std::string hidden;
            for (const std::string &name : left) {
                if (name.rfind(".kelvra-", 0) == 0)
                    hidden = name;
            }
            // The list and the old file, plus at most one hidden file; anything more under another
            // name fails here.
            EXPECT_EQ(left.size(), hidden.empty() ? 2u : 3u);
            // Runs without the call settings, so it goes through to the end and has to clear up
            // what the killed run left.
            ProgramResult again = write({"-q"});
            EXPECT_EQ(again.status, 0);
            // The removal is reported by the hidden file's name even under -q, after the notice
            // for node 90 and before the result.
            EXPECT_EQ(again.err,
                      kTooLong +
                          (hidden.empty()
                               ? ""
                               : hidden + ": removed, left unfinished by an earlier run\n") +
                          "nodelist.inc: 21 systems, written\n");
            EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.352", "nodelist.inc"}));
        }
    }
}

} // namespace
