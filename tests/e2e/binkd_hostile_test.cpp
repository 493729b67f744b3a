// kelvra-binkd over lists written to break the mailer's file: a flag cut by
// the line's limit, numbers clamped alike, hosts that name this machine or
// no one, domains binkd refuses, "*" for a network that binkp.net does not
// name, and -o onto a list or nodediff of the directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive_fixture.h"
#include "binkd_fixture.h"
#include "json_lines.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using Json = nlohmann::json;

const std::string kZoneAndNet = "Zone,2,Europe,Brussels,Zone_Two,32-2-555-0002,9600,CM\n"
                                "Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-555-5020,9600,CM\n";

ProgramResult binkd(const std::vector<std::string> &arguments, const TempDir &dir) {
    return runProgram(KELVRA_BINKD_PATH, "kelvra-binkd", arguments, dir.path());
}

std::string fidonetLines(int systems, const std::string &lines) {
    return comments("NODELIST.352", "fidonet", systems, 2) + lines;
}

// The "internet" of pinta -j for node, as "host:port" joined by ";".
std::string jsonHosts(const std::string &node, const TempDir &dir) {
    ProgramResult json = runProgram(PINTA_PATH, "pinta", {"-j", node}, dir.path());
    std::vector<Json> entries = parseJsonLines<Json>(json.out);
    EXPECT_EQ(entries.size(), 1u) << json.err;
    std::string hosts;
    for (const Json &address : entries.empty() ? Json::array() : entries[0]["internet"]) {
        if (!hosts.empty())
            hosts += ';';
        hosts +=
            address["host"].get<std::string>() + ":" + std::to_string(address["port"].get<int>());
    }
    return hosts;
}

// The line of node whose flags are before, then flag, then after, its
// location padded so that the line's first 255 characters (what the
// readers take) hold kept characters of flag.
std::string cutLine(int node, const std::string &before, const std::string &flag, std::size_t kept,
                    const std::string &after = "") {
    const std::string head = "," + std::to_string(node) + ",Cut,";
    const std::string tail = ",Cut_Sysop,7-495-555-0001,9600," + before;
    return head + std::string(255 - head.size() - tail.size() - kept, 'x') + tail + flag + after +
           "\n";
}

std::string cutSaid(int node, const std::string &name) {
    return "2:5020/" + std::to_string(node) + "@fidonet: its last flag (" + name +
           ") is cut by the line's 255 characters (flag left out)\n";
}

// A flag that the 255 characters cut is no flag at all: what is left of it
// names a host or a port that the list does not (fido.examp, f.org:2455),
// and a bare IBN left of IBN:24555 would give "*". One whole up to the
// limit is whole.
TEST(BinkdHostile, LeavesOutAFlagThatTheLineLimitCuts) {
    TempDir dir;
    const std::string own = "IBN:own.example.org,";
    dir.write("NODELIST.352", listText(header("FidoNet", "352") + kZoneAndNet +
                                       cutLine(1, own, "IBN:fido.example.org", 14) +
                                       cutLine(2, own, "IBN:f.org:24555", 14) +
                                       cutLine(3, "CM,", "IBN:fido.example.org", 14) +
                                       cutLine(4, "IBN,", "INA:fido.example.org", 10) +
                                       cutLine(5, own, "ITN:telnet.example.org", 12) +
                                       cutLine(6, "CM,", "IBN:fido.example.org", 20, ",XA") +
                                       cutLine(7, own, "IBN:fido.example.org", 0) +
                                       cutLine(8, "CM,", "IBN", 3, ":24555") +
                                       cutLine(9, "CM,", "IBN:fido.example.org", 2)));
    const struct {
        int node;
        std::string hosts; // "": no line
        std::string err;
    } cases[] = {
        {1, "own.example.org", cutSaid(1, "IBN")},
        {2, "own.example.org", cutSaid(2, "IBN")},
        {3, "", cutSaid(3, "IBN")},
        {4, "*", cutSaid(4, "INA")},
        {5, "own.example.org", ""},
        {6, "fido.example.org", ""},
        {7, "own.example.org", ""},
        {8, "", cutSaid(8, "IBN")},
        {9, "", cutSaid(9, "IB")},
    };
    for (const auto &c : cases) {
        std::string address = "2:5020/" + std::to_string(c.node);
        SCOPED_TRACE(address);
        ProgramResult result = binkd({address}, dir);
        EXPECT_EQ(result.status, c.hosts.empty() ? 1 : 0);
        EXPECT_EQ(result.out, c.hosts.empty() ? ""
                                              : fidonetLines(1, "node " + address + "@fidonet " +
                                                                    c.hosts + "\n"));
        EXPECT_EQ(result.err, c.err);
    }
    // JSON holds no cut flag's address either.
    EXPECT_EQ(jsonHosts("2:5020/1", dir), "own.example.org:24554");
    EXPECT_EQ(jsonHosts("2:5020/2", dir), "own.example.org:24554");
    EXPECT_EQ(jsonHosts("2:5020/5", dir), "own.example.org:24554");
    EXPECT_EQ(jsonHosts("2:5020/6", dir), "fido.example.org:24554");
}

// binkd reads every number of 0 to 2147483647 and wraps larger ones; the
// walk clamps a number past the 32-bit range, so two such systems would
// be one. Each is left out, named as the list writes it.
TEST(BinkdHostile, LeavesOutASystemWhoseNumberBinkdCannotAddress) {
    TempDir dir;
    dir.write("NODELIST.352",
              listText(header("FidoNet", "352") + kZoneAndNet +
                       ",4294967297,A1,Moscow,S,7-495-555-0001,9600,IBN:a1.example.org\n"
                       ",2147483648,A2,Moscow,S,7-495-555-0002,9600,IBN:a2.example.org\n"
                       ",2147483647,A3,Moscow,S,7-495-555-0003,9600,IBN:a3.example.org\n"
                       ",21474836470,A4,Moscow,S,7-495-555-0004,9600,IBN:a4.example.org\n"
                       ",4294967297,No_IBN,Moscow,S,7-495-555-0005,9600,CM\n"
                       "Host,4294967296,Big_Net,Moscow,H,7-495-555-0006,9600,CM\n"
                       ",1,B1,Moscow,S,7-495-555-0007,9600,IBN:b1.example.org\n"
                       "Host,-7,Negative_Net,Moscow,H,7-495-555-0008,9600,IBN:neg.example.org\n"
                       "Zone,99999999999,Z,Here,Z,1-555-0009,9600,IBN:z.example.org\n"
                       "Host,1,Net,Here,H,1-555-0010,9600\n"
                       ",1,C1,Here,S,1-555-0011,9600,IBN:c1.example.org\n"
                       "Zone,0,Zero,Here,Z,1-555-0012,9600,IBN:zero.example.org\n"));
    ProgramResult result = binkd({}, dir);
    EXPECT_EQ(result.status, 0);
    // binkd reads node 0:0/0, but takes no zone 0 in its domain line.
    EXPECT_EQ(result.out, fidonetLines(2, "node 2:5020/2147483647@fidonet a3.example.org\n"
                                          "node 0:0/0@fidonet zero.example.org\n"));
    const char *const leftOut[] = {
        "2:5020/4294967297",
        "2:5020/2147483648",
        "2:5020/21474836470",
        "2:4294967296/1",
        "2:-7/0",
        "99999999999:99999999999/0",
        "99999999999:1/1",
    };
    std::string said;
    for (const char *address : leftOut)
        said += std::string(address) + "@fidonet: no address binkd reads (left out)\n";
    EXPECT_EQ(result.err, said);
}

struct LocalCase {
    int node;
    const char *name, *phone, *flags;
    std::string hosts;
    std::vector<std::string> refused; // in the order said
};

// Every form of an address that no remote system has, in a flag, an INA
// flag, the phone field and the system name; the other hosts kept; with
// none left, the next rule (the system name, the phone field, "*"), with
// the IBN flag's own port but never a refused host's.
const LocalCase kLocalCases[] = {
    {1, "Loopback", "7-495-555-0001", "IBN:127.0.0.1:25", "*", {"127.0.0.1"}},
    {2, "Loopback6", "7-495-555-0002", "IBN:[::1]:22", "*", {"::1"}},
    {3, "Unspecified", "7-495-555-0003", "IBN:0.0.0.0", "*", {"0.0.0.0"}},
    {4, "Unspecified6", "7-495-555-0004", "IBN:::", "*", {"::"}},
    {5,
     "Multicast",
     "7-495-555-0005",
     "IBN:224.0.0.1,IBN:[ff02::1]",
     "*",
     {"224.0.0.1", "ff02::1"}},
    {6, "Broadcast", "7-495-555-0006", "IBN:255.255.255.255", "*", {"255.255.255.255"}},
    {7, "Mapped", "7-495-555-0007", "IBN:[::ffff:127.0.0.1]", "*", {"::ffff:127.0.0.1"}},
    {8,
     "Localhost",
     "7-495-555-0008",
     "IBN:localhost,IBN:bbs.LocalHost.",
     "*",
     {"localhost", "bbs.LocalHost."}},
    {9, "Phone", "000-127-0-0-1", "IBN", "*", {"127.0.0.1"}},
    {10, "127.0.0.1", "000-69-55-228-237", "IBN", "69.55.228.237", {"127.0.0.1"}},
    {11,
     "Keeps_The_Others",
     "7-495-555-0011",
     "IBN:127.0.0.1,IBN:own.example.org",
     "own.example.org",
     {"127.0.0.1"}},
    {12,
     "INA",
     "7-495-555-0012",
     "IBN:24555,INA:127.0.0.1,INA:a.example.org",
     "a.example.org:24555",
     {"127.0.0.1"}},
    {13,
     "bbs.example.com",
     "7-495-555-0013",
     "IBN:24555,INA:127.0.0.1",
     "bbs.example.com:24555",
     {"127.0.0.1"}},
    {14, "bbs.example.com", "7-495-555-0014", "IBN:127.0.0.1:25", "bbs.example.com", {"127.0.0.1"}},
    {15, "Each_Once", "000-0-0-0-0", "IBN,INA:127.0.0.1,IBN:24555", "*;*:24555", {"127.0.0.1"}},
    {16,
     "Remote_Ones",
     "7-495-555-0016",
     "IBN:126.255.255.255,IBN:128.0.0.1,IBN:240.0.0.1,IBN:[::2],IBN:223.255.255.255",
     "126.255.255.255;128.0.0.1;240.0.0.1;[::2];223.255.255.255",
     {}},
};

TEST(BinkdHostile, LeavesOutHostsThatNameNoRemoteSystem) {
    TempDir dir;
    std::string lines;
    for (const LocalCase &c : kLocalCases)
        lines += "," + std::to_string(c.node) + "," + c.name + ",Moscow,Sysop," + c.phone +
                 ",9600," + c.flags + "\n";
    dir.write("NODELIST.352", listText(header("FidoNet", "352") + kZoneAndNet + lines));
    for (const LocalCase &c : kLocalCases) {
        std::string address = "2:5020/" + std::to_string(c.node);
        SCOPED_TRACE(address);
        ProgramResult result = binkd({address}, dir);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, fidonetLines(1, "node " + address + "@fidonet " + c.hosts + "\n"));
        std::string said;
        for (const std::string &host : c.refused)
            said += address + "@fidonet: " + host + " names no remote system (host left out)\n";
        EXPECT_EQ(result.err, said);
    }
    // JSON says what the list says: it reports, it dials nothing.
    EXPECT_EQ(jsonHosts("2:5020/1", dir), "127.0.0.1:25");
    EXPECT_EQ(jsonHosts("2:5020/12", dir), "127.0.0.1:24555;a.example.org:24555");
}

// binkd's address parser, tried with binkd -d: a domain must begin with a
// letter and go on with letters, digits, "-" and "_" (its "." no stem
// has), at most 32 characters. Any other domain in a node line makes binkd
// refuse the whole file, so its network is left out whole.
TEST(BinkdHostile, LeavesOutANetworkWhoseDomainBinkdRefuses) {
    TempDir dir;
    dir.write("NODELIST.352",
              listText(header("FidoNet", "352") + kZoneAndNet +
                       ",1,One,Moscow,S,7-495-555-0001,9600,IBN:one.example.org\n"));
    const char *const refused[] = {"-x", "123", "1net", "9z", "_x"};
    const std::string longest = "a23456789b123456789c123456789d12"; // binkd's 32, whole
    const char *const taken[] = {longest.c_str(), "a_b-9", "x-"};
    for (const char *stem : refused)
        dir.write(std::string(stem) + ".233",
                  listText(header("Other", "233") +
                           "Zone,21,Z,Here,Z,1-555-0021,9600,IBN:refused.example.org\n"));
    for (const char *stem : taken)
        dir.write(std::string(stem) + ".233",
                  listText(header("Other", "233") +
                           "Zone,21,Z,Here,Z,1-555-0021,9600,IBN:taken.example.org\n"));
    ProgramResult result = binkd({}, dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, fidonetLines(1, "") + comments(longest + ".233", longest, 1, 21) +
                              comments("a_b-9.233", "a_b-9", 1, 21) +
                              comments("x-.233", "x-", 1, 21) +
                              "node 2:5020/1@fidonet one.example.org\n"
                              "node 21:21/0@" +
                              longest +
                              " taken.example.org\n"
                              "node 21:21/0@a_b-9 taken.example.org\n"
                              "node 21:21/0@x- taken.example.org\n");
    std::string said;
    for (const char *stem : refused)
        said += std::string(stem) + ".233: its domain \"" + stem +
                "\" is none that binkd reads (left out)\n";
    EXPECT_EQ(result.err, said);
    ProgramResult alone = binkd({"-i", "1net"}, dir);
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, "1net.233: its domain \"1net\" is none that binkd reads (left out)\n");
}

// binkp.net names FidoNet's systems alone: "*" for a system of another
// network dials nothing, so such a system is left out and counted in its
// list's comment. FidoNet's own list is that of the default base: a list
// of the stem "fidonet" is another network's as binkp.net goes.
TEST(BinkdHostile, WritesAnyHostForFidonetsOwnListAlone) {
    TempDir dir;
    const std::string hostless = "Pvt,106,Pvt_BBS,Here,S,-Unpublished-,300,INA,IBN\n"
                                 ",107,Port_Alone,Here,S,-Unpublished-,300,IBN:24555\n"
                                 ",108,Loopback,Here,S,-Unpublished-,300,IBN:127.0.0.1\n";
    dir.write("NODELIST.352", listText(header("FidoNet", "352") + kZoneAndNet +
                                       hostless.substr(0, hostless.find('\n') + 1)));
    dir.write("tqwnet.233", listText(header("tqwNet", "233") +
                                     "Zone,1337,Z,Here,Z,-Unpublished-,300,IBN:z.example.org\n"
                                     "Host,1,Net,Here,H,-Unpublished-,300\n" +
                                     hostless));
    dir.write("fsxnet.233", listText(header("fsxNet", "233") +
                                     "Zone,21,Z,Here,Z,-Unpublished-,300,IBN\n"
                                     "Host,1,Net,Here,H,-Unpublished-,300,IBN:n.example.nz\n"));
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/FIDONET.233",
              listText(header("FidoNet", "233") + kZoneAndNet +
                       ",1,One,Moscow,S,7-495-555-0001,9600,IBN:one.example.org\n"
                       ",2,Two,Moscow,S,7-495-555-0002,9600,IBN\n"));
    const std::string loopback =
        "1337:1/108@tqwnet: 127.0.0.1 names no remote system (host left out)\n";
    const RunCase rows[] = {
        {"every network",
         {},
         0,
         fidonetLines(1, "") + comments("fsxnet.233", "fsxnet", 1, 21, 1) +
             comments("tqwnet.233", "tqwnet", 1, 1337, 3) + "node 2:5020/106@fidonet *\n" +
             "node 21:1/0@fsxnet n.example.nz\n" + "node 1337:1337/0@tqwnet z.example.org\n",
         loopback},
        {"a list of the stem fidonet",
         {"-i", "sub/FIDONET"},
         0,
         comments("sub/FIDONET.233", "fidonet", 1, 2, 1) +
             "node 2:5020/1@fidonet one.example.org\n",
         ""},
        {"none left", {"1337:1"}, 1, "", loopback},
    };
    for (const RunCase &row : rows)
        expectRun(KELVRA_BINKD_PATH, "kelvra-binkd", row, dir.path());
}

// -o onto any list or nodediff of the directory, the one read or not, by
// its name or by its text, plain or packed, through a link or with -i
// reading another network, is refused as the list read is, and so is any
// copy of a list or a nodediff under another name; "-" is standard output.
TEST(BinkdHostile, RefusesEveryListOfTheDirectoryAsItsFile) {
    TempDir dir;
    const std::string older = listText(header("FidoNet", "345") + kZoneAndNet +
                                       ",1,One,Moscow,S,7-495-555-0001,9600,IBN:old.example.org\n");
    const std::string newer = listText(header("FidoNet", "352") + kZoneAndNet +
                                       ",1,One,Moscow,S,7-495-555-0001,9600,IBN:one.example.org\n");
    const std::string fsxnet =
        listText(header("fsxNet", "233") + "Zone,21,Z,Here,Z,-Unpublished-,300,IBN:z.example.nz\n");
    const std::string diff = older.substr(0, older.find('\n') + 1) + "C3\r\n";
    const std::string fsxDiff = fsxnet.substr(0, fsxnet.find('\n') + 1) + "C1\r\n";
    dir.write("NODELIST.345", older);
    dir.write("NODELIST.352", newer);
    dir.write("FSXNET.233", fsxnet);
    dir.write("nodediff.352", diff);
    dir.write("fsxnet.d40", fsxDiff);
    writePacked(Packing::Zip, dir.file("NODEDIFF.Z59"), "NODEDIFF.359", diff);
    dir.write("nodelist.999", "");
    ASSERT_EQ(symlink("NODELIST.345", dir.file("link.inc").c_str()), 0);
    // Copies kept by hand under names no scan takes, one outside the directory.
    dir.write("list.copy", older);
    dir.write("diff.copy", diff);
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("kept")));
    writePacked(Packing::Gzip, dir.file("kept/fsxnet.gz"), "FSXNET.233", fsxnet);
    const std::string lines = comments("NODELIST.352", "fidonet", 1, 2) +
                              comments("FSXNET.233", "fsxnet", 1, 21) +
                              "node 2:5020/1@fidonet one.example.org\n"
                              "node 21:21/0@fsxnet z.example.nz\n";
    const std::string passedOver = "nodelist.999: empty file (passed over)\n";
    for (const char *file :
         {"NODELIST.345", "NODELIST.352", "FSXNET.233", "nodediff.352", "fsxnet.d40",
          "NODEDIFF.Z59", "nodelist.999", "link.inc", "list.copy", "diff.copy", "kept/fsxnet.gz"}) {
        SCOPED_TRACE(file);
        std::string before = dir.read(file);
        ProgramResult result = binkd({"-o", file}, dir);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, std::string(file) + ": input file is output file\n");
        EXPECT_EQ(dir.read(file), before);
    }
    ProgramResult other = binkd({"-i", "fsxnet", "-o", "NODELIST.345"}, dir);
    EXPECT_EQ(other.status, 3);
    EXPECT_EQ(other.err, "NODELIST.345: input file is output file\n");

    const RunCase rows[] = {
        {"- is standard output", {"-o", "-"}, 2, lines, passedOver},
        {"a file named - is another",
         {"-o", "./-"},
         2,
         "",
         passedOver + "./-: a list was passed over, left as it was\n"},
    };
    for (const RunCase &row : rows)
        expectRun(KELVRA_BINKD_PATH, "kelvra-binkd", row, dir.path());
    EXPECT_FALSE(dir.exists("-"));
    std::remove(dir.file("nodelist.999").c_str());
    ProgramResult named = binkd({"-o", "./-"}, dir);
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "./-: 2 systems, written\n");
    EXPECT_EQ(dir.read("-"), lines);
}

} // namespace
