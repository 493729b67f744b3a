// pinta -p end to end: pointlists of both shapes read beside the nodelist,
// points looked up and searched, their reports, JSON and statuses, byte for
// byte; nothing of it without -p.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_fixture.h"
#include "call_shim.h"
#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// The two nodelists built with this carry one date and differ in the network's name. Day 233 is
// August 21 (July ends on day 212) and is also the extension of their files. The text has its own
// line end, so entries are appended directly.
std::string header(const std::string &network) {
    return ";A " + network + " Nodelist for Friday, August 21, 2026 -- Day number 233 : 1\n";
}

// The cases lean on what this list lacks as well as on what it holds. Under Host 4800 the line
// ",42" is 2:4800/42, a boss with a name to show; there is no 2:4800/77 and no net 5021, so bosses
// there have an address alone. Adding either would change the expected Boss lines or the NtFnd
// status.
const std::string kNodelist = header("FidoNet") +
                              "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
                              "Host,4800,Warsaw_Net,Warsaw_PL,Host_Sysop,48-22-555-4800,9600,CM\n"
                              ",42,Warsaw_Central,Warsaw_PL,Rob_Boss,48-22-555-0042,33600,CM\n"
                              "Host,5020,Moscow_Net,Moscow_RU,Net_Sysop,7-495-555-5020,9600,CM\n"
                              ",1042,Moscow_Node,Moscow_RU,Node_Sysop,7-495-555-1042,9600\n";

// The Boss format, each keyword, a trailing comma, CR LF line ends and no
// line end after the last line.
const char kPoints[] = ";S Points of region 48\n"
                       "Boss,2:4800/42\n"
                       ",1,Point_One,Warsaw_PL,Ann_One,-Unpublished-,300,CM\n"
                       "Pvt,2,Point_Two,Warsaw_PL,Bob_Two,-Unpublished-,300\n"
                       "Hold,3,Point_Three,Krakow_PL,Cid_Three,48-12-555-0003,9600\n"
                       "Down,4,Point_Four,Gdansk_PL,Dee_Four,48-58-555-0004,9600,XA\n"
                       "\n"
                       "Boss,2:4800/77,\n"
                       ",1,Lone_Point,Lodz_PL,Eve_Lone,-Unpublished-,300";

// Boss blocks among node lines, a block ended by a Host line, and the 4D
// format's Point lines after a node and a hub.
const char kMixed[] = "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
                      "Host,5020,Moscow_Net,Moscow_RU,Net_Sysop,7-495-555-5020,9600,CM\n"
                      "Boss,2:5020/0\n"
                      ",7,Host_Point,Moscow_RU,Hal_Seven,-Unpublished-,9600\n"
                      "Host,5021,Tver_Net,Tver_RU,Tver_Sysop,7-482-555-5021,9600\n"
                      ",9,Tver_Node,Tver_RU,Ivan_Nine,7-482-555-0009,9600\n"
                      "Point,1,Nine_Point,Tver_RU,Jan_Point,-Unpublished-,9600\n"
                      "Hub,10,Tver_Hub,Tver_RU,Kim_Hub,7-482-555-0010,9600\n"
                      "Point,2,Hub_Point,Tver_RU,Lev_Point,-Unpublished-,9600\n";

// Lines that are named and passed over, the rest of the file read.
const std::string kBad = ",1,Orphan,Nowhere,Nobody,-Unpublished-,300\n"
                         ";" +
                         std::string(700, 'x') +
                         "\n" // one line, however long
                         "Boss,4800/42\n"
                         ",2,Lost_Point,Nowhere,Nobody,-Unpublished-,300\n"
                         "Boss,2:4800\n"
                         "Boss,\n"
                         "Boss,2:4800/42\n"
                         ",5,Found_Point,Warsaw_PL,Finn_Five,-Unpublished-,300\n";

// Lists 2:4800/42.1, as kPoints does, but under another name and sysop, so that a report shows
// which file answered. It has no point 2, so 2:4800/42.2 must come from another list.
const char kOther[] = "Boss,2:4800/42\n"
                      ",1,Other_One,Poznan_PL,Olga_Other,-Unpublished-,300\n";

// A point's report: a node's with its Status and, after it, its Boss line.
std::string pointReport(const std::string &address, const std::string &status,
                        const std::string &boss, const std::string &name, const std::string &sysop,
                        const std::string &phone, const std::string &location,
                        const std::string &baud, const std::string &flags = "") {
    std::string report =
        withStatus(nodeReport(address, name, sysop, phone, location, baud, flags), status);
    // The place just past the Status line, where the Boss line goes in. Without a "Status:" in the
    // report both finds would give npos, and npos + 1 wraps to 0: the Boss line would land at the
    // very top.
    std::size_t afterStatus = report.find('\n', report.find("Status:")) + 1;
    return report.substr(0, afterStatus) + "         Boss: " + boss + "\n" +
           report.substr(afterStatus);
}

// A point's JSON line: its boss zone:net/node and its number, then its
// fields, all of them texts but the baud, with no flags.
std::string pointJson(int zone, int net, int node, int point, const std::string &domain,
                      const std::string &kind, const std::string &name, const std::string &location,
                      const std::string &sysop, const std::string &phone, int baud) {
    const std::string boss =
        std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
    // The keys stand in the order expected of the program, as the line is compared as text. Point
    // 2 of 2:4800/42 in fidonet has the address 2:4800/42.2 and the boss 2:4800/42@fidonet. Texts
    // go in unescaped, so callers must pass none with a quote or a backslash.
    return "{\"address\":\"" + boss + "." + std::to_string(point) +
           "\",\"zone\":" + std::to_string(zone) + ",\"net\":" + std::to_string(net) +
           ",\"node\":" + std::to_string(node) + ",\"point\":" + std::to_string(point) +
           ",\"boss\":\"" + boss + "@" + domain + "\",\"domain\":\"" + domain + "\",\"kind\":\"" +
           kind + "\",\"name\":\"" + name + "\",\"location\":\"" + location + "\",\"sysop\":\"" +
           sysop + "\",\"phone\":\"" + phone + "\",\"baud\":" + std::to_string(baud) +
           ",\"flags\":[],\"internet\":[]}\n";
}

// The report of kPoints' first point line: its empty keyword becomes the Status "Point", its
// underscores blanks. Plain and packed lists are checked against this one text, so packing may not
// change a byte.
const std::string kPointOne =
    pointReport("2:4800/42.1", "Point", "2:4800/42, Warsaw Central", "Point One", "Ann One",
                "-Unpublished-", "Warsaw PL", "300", "CM");

// GoogleTest builds a new object for each test, so each starts from a fresh directory. The
// pointlists merely lie there until a run names them with -p, which the cases without -p rely on.
class Points : public ::testing::Test {
protected:
    // Rows pass these names to -p and expect them in error texts, so both must change together.
    // points.lst gets CR LF line ends while the other pointlists keep bare line feeds, so both
    // kinds are read.
    void SetUp() override {
        dir.write("NODELIST.233", nodelistText(kNodelist));
        dir.write("points.lst", crlf(kPoints));
        dir.write("mixed.lst", kMixed);
        dir.write("bad.lst", kBad);
        dir.write("other.lst", kOther);
    }
    void check(const RunCase &row) { expectRun(PINTA_PATH, "pinta", row, dir.path()); }
    TempDir dir;
};

// A point's Status is its line's keyword, or "Point" where that is empty. The boss's name follows
// its address where the nodelist holds that node: "2:4800/42, Warsaw Central", but plain
// "2:4800/77".
TEST_F(Points, LooksUpPointsOfBothShapes) {
    // In mixed.lst the Boss line makes ",7" the point 2:5020/0.7. Host 5021 ends that block, so
    // ",9" is the node 2:5021/9, "Point,1" after it is 2:5021/9.1, and "Point,2" after hub 10 is
    // 2:5021/10.2. With several -p, the order of the options decides which listing of 2:4800/42.1
    // is shown.
    const RunCase rows[] = {
        {"a point of the Boss format", {"-q", "-p", "points.lst", "2:4800/42.1"}, 0, kPointOne, ""},
        {"with the status display",
         {"-p", "points.lst", "2:4800/42.1"},
         0,
         "\n\n" + kPointOne,
         "",
         kPintaBanner + statusLine("NODELIST.233", "2", "Fnd!", "4800", "Fnd!") + "\n"},
        {"a Pvt point",
         {"-q", "-p", "points.lst", "2:4800/42.2"},
         0,
         pointReport("2:4800/42.2", "Pvt", "2:4800/42, Warsaw Central", "Point Two", "Bob Two",
                     "-Unpublished-", "Warsaw PL", "300"),
         ""},
        {"a Hold point",
         {"-q", "-p", "points.lst", "2:4800/42.3"},
         0,
         pointReport("2:4800/42.3", "Hold", "2:4800/42, Warsaw Central", "Point Three", "Cid Three",
                     "48-12-555-0003", "Krakow PL", "9600"),
         ""},
        {"a Down point",
         {"-q", "-p", "points.lst", "2:4800/42.4"},
         0,
         pointReport("2:4800/42.4", "Down", "2:4800/42, Warsaw Central", "Point Four", "Dee Four",
                     "48-58-555-0004", "Gdansk PL", "9600", "XA"),
         ""},
        {"a boss the nodelist lacks, its Boss line with a trailing comma, the last line "
         "without a line end",
         {"-q", "-p", "points.lst", "2:4800/77.1"},
         0,
         pointReport("2:4800/77.1", "Point", "2:4800/77", "Lone Point", "Eve Lone", "-Unpublished-",
                     "Lodz PL", "300"),
         ""},
        {"zone 1 when the address names none",
         {"-q", "-p", "points.lst", "4800/42.1"},
         1,
         "No entry found\n",
         ""},
        {"a Boss block among node lines, its boss a Host line",
         {"-q", "-p", "mixed.lst", "2:5020/0.7"},
         0,
         pointReport("2:5020/0.7", "Point", "2:5020/0, Moscow Net", "Host Point", "Hal Seven",
                     "-Unpublished-", "Moscow RU", "9600"),
         ""},
        {"a Host line ends the block: its next line is a node",
         {"-q", "-p", "mixed.lst", "2:5020/0.9"},
         1,
         "No entry found\n",
         ""},
        {"a Point line after its node, whose net the nodelist lacks",
         {"-p", "mixed.lst", "2:5021/9.1"},
         0,
         "\n\n" + pointReport("2:5021/9.1", "Point", "2:5021/9", "Nine Point", "Jan Point",
                              "-Unpublished-", "Tver RU", "9600"),
         "",
         kPintaBanner + statusLine("NODELIST.233", "2", "Fnd!", "5021", "NtFnd") + "\n"},
        {"a Point line after a hub",
         {"-q", "-p", "mixed.lst", "2:5021/10.2"},
         0,
         pointReport("2:5021/10.2", "Point", "2:5021/10", "Hub Point", "Lev Point", "-Unpublished-",
                     "Tver RU", "9600"),
         ""},
        {"the first listing of several pointlists",
         {"-q", "-p", "other.lst", "-p", "points.lst", "2:4800/42.1"},
         0,
         pointReport("2:4800/42.1", "Point", "2:4800/42, Warsaw Central", "Other One", "Olga Other",
                     "-Unpublished-", "Poznan PL", "300"),
         ""},
        {"a later pointlist read when the first lacks the point",
         {"-q", "-p", "other.lst", "-p", "points.lst", "2:4800/42.2"},
         0,
         pointReport("2:4800/42.2", "Pvt", "2:4800/42, Warsaw Central", "Point Two", "Bob Two",
                     "-Unpublished-", "Warsaw PL", "300"),
         ""},
    };
    for (const RunCase &row : rows)
        check(row);
}

// The exit status keeps the failures apart: 1 where no such point is listed or the address is
// malformed, 2 where a pointlist cannot be read. A missing point is not answered with its boss,
// which would pass for a find.
TEST_F(Points, SaysWhatIsNoPoint) {
    // The node's plain report, without the Boss line that pointReport adds. Four rows expect it:
    // point 0, two point parts passed over for want of -p, and a node looked up while -p is given.
    const std::string boss = nodeReport("2:4800/42", "Warsaw Central", "Rob Boss", "48-22-555-0042",
                                        "Warsaw PL", "33600", "CM");
    // A missing pointlist ends even the lookup of 2:4800/42, which needs no pointlist. Where it is
    // the second of two, nothing may be printed, although points.lst has matches for "point".
    const RunCase rows[] = {
        {".0 is the boss itself", {"-q", "-p", "points.lst", "2:4800/42.0"}, 0, boss, ""},
        {"a point no pointlist holds: not its boss",
         {"-q", "-p", "points.lst", "2:4800/42.9"},
         1,
         "No entry found\n",
         ""},
        {"the same with the status display",
         {"-p", "points.lst", "2:4800/42.9"},
         1,
         "\n\nNo entry found\n",
         ""},
        {"a point part that is no number",
         {"-q", "-p", "points.lst", "2:4800/42.x"},
         1,
         "Invalid address format\n",
         ""},
        {"an empty point part",
         {"-q", "-p", "points.lst", "2:4800/42."},
         1,
         "Invalid address format\n",
         ""},
        {"without -p the point part is passed over", {"-q", "2:4800/42.1"}, 0, boss, ""},
        {"without -p, one that is no number too", {"-q", "2:4800/42.x"}, 0, boss, ""},
        {"a node looked up with -p", {"-q", "-p", "points.lst", "2:4800/42"}, 0, boss, ""},
        {"a pointlist that cannot be opened ends the run at once",
         {"-q", "-p", "missing.lst", "2:4800/42"},
         2,
         "",
         "missing.lst: No such file or directory\n"},
        {"a directory", {"-q", "-p", ".", "2:4800/42.1"}, 2, "", ".: Is a directory\n"},
        {"one of several",
         {"-q", "-p", "points.lst", "-p", "missing.lst", "-n", "point"},
         2,
         "",
         "missing.lst: No such file or directory\n"},
    };
    for (const RunCase &row : rows)
        check(row);
}

TEST_F(Points, NeverWritesOverAPointlist) {
    // The last argument names the file that takes the program's standard output, here the
    // pointlist being searched. It must be opened without being emptied, or the check of its
    // content would fail whatever the program did. The search has matches, so without the refusal
    // there would be output to write into the input.
    ProgramResult result =
        runProgram(PINTA_PATH, "pinta", {"-q", "-p", "points.lst", "-n", "point"}, dir.path(),
                   dir.file("points.lst").c_str());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "standard output: input file is output file\n");
    EXPECT_EQ(dir.read("points.lst"), crlf(kPoints));
}

// Passing over a line does not touch the exit status, which still says whether something was
// found, and -q does not silence the messages.
TEST_F(Points, NamesTheLinesItPassesOver) {
    const std::string passedOver =
        "bad.lst:1: point line before any Boss line (passed over)\n"
        "bad.lst:3: Boss line whose address cannot be read (passed over)\n"
        "bad.lst:5: Boss line whose address cannot be read (passed over)\n"
        "bad.lst:6: Boss line whose address cannot be read (passed over)\n";
    // Lost_Point has no boss to belong to, so it must turn up neither as 2:4800/42.2 nor in a
    // search for "lost". The ",5" line follows a readable Boss line and is 2:4800/42.5.
    const RunCase rows[] = {
        {"the rest of the file is read",
         {"-q", "-p", "bad.lst", "2:4800/42.5"},
         0,
         pointReport("2:4800/42.5", "Point", "2:4800/42, Warsaw Central", "Found Point",
                     "Finn Five", "-Unpublished-", "Warsaw PL", "300"),
         passedOver},
        {"the points of a Boss line that cannot be read go with it",
         {"-q", "-p", "bad.lst", "2:4800/42.2"},
         1,
         "No entry found\n",
         passedOver},
        {"the same in a search", {"-q", "-p", "bad.lst", "-n", "lost"}, 1, "", passedOver},
    };
    for (const RunCase &row : rows)
        check(row);
}

TEST_F(Points, ReadsPackedPointlists) {
    writePacked(Packing::Zip, dir.file("points.zip"), "POINTS.LST", crlf(kPoints));
    writePacked(Packing::Gzip, dir.file("POINTS.LST.gz"), "POINTS.LST", crlf(kPoints));
    // The path is also the row's title, so a failure tells which packing it was.
    for (const char *packed : {"points.zip", "POINTS.LST.gz"}) {
        check({packed, {"-q", "-p", packed, "2:4800/42.1"}, 0, kPointOne, ""});
    }
}

// A packed pointlist whose read fails (the call shim fails the read of the
// gzip header that follows the look at the file's first bytes) is said as
// the packed file it is, never read again as plain text.
TEST_F(Points, SaysAPackedPointlistThatCannotBeRead) {
    writePacked(Packing::Gzip, dir.file("POINTS.LST.gz"), "POINTS.LST", crlf(kPoints));
    RunOptions options;
    // 5 is EIO on Linux, whose text is the "Input/output error" expected below, and 2 picks the
    // second pread, so the look at the first bytes still succeeds. The shim's record of calls is
    // not needed and goes to /dev/null.
    options.environment = callShimEnvironment("/dev/null", "pread:5:2");
    ProgramResult run = runProgramWith(
        PINTA_PATH, "pinta", {"-q", "-p", "POINTS.LST.gz", "2:4800/42.1"}, dir.path(), options);
    // Status 2, not 1: taking the compressed bytes for text would end in "No entry found" and hide
    // the failure.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "POINTS.LST.gz: Input/output error\n");
}

TEST_F(Points, SearchesPointsByName) {
    // For "tver", mixed.lst also has a Host, a node and a hub that fit, yet just its two Point
    // lines are expected: node lines in a pointlist are no results. For "_pl", the underscore
    // matches a blank too; a node without a keyword has an empty kind, a point without one
    // "Point". The status display names both lists but ends in one count.
    const RunCase rows[] = {
        {"the nodelist's systems, then the points, in the order of the pointlists",
         {"-q", "-p", "points.lst", "-p", "mixed.lst", "-n", "tver"},
         0,
         searchMatch("2:5021/9.1", "Point", "Nine Point", "Tver RU", "Jan Point") +
             searchMatch("2:5021/10.2", "Point", "Hub Point", "Tver RU", "Lev Point"),
         ""},
        {"each point by its keyword, sysop and location",
         {"-q", "-p", "points.lst", "-n", "_pl"},
         0,
         searchMatch("2:4800/0", "Host", "Warsaw Net", "Warsaw PL", "Host Sysop") +
             searchMatch("2:4800/42", "", "Warsaw Central", "Warsaw PL", "Rob Boss") +
             searchMatch("2:4800/42.1", "Point", "Point One", "Warsaw PL", "Ann One") +
             searchMatch("2:4800/42.2", "Pvt", "Point Two", "Warsaw PL", "Bob Two") +
             searchMatch("2:4800/42.3", "Hold", "Point Three", "Krakow PL", "Cid Three") +
             searchMatch("2:4800/42.4", "Down", "Point Four", "Gdansk PL", "Dee Four") +
             searchMatch("2:4800/77.1", "Point", "Lone Point", "Lodz PL", "Eve Lone"),
         ""},
        {"a point alone matches",
         {"-q", "-p", "points.lst", "-n", "eve lone"},
         0,
         searchMatch("2:4800/77.1", "Point", "Lone Point", "Lodz PL", "Eve Lone"),
         ""},
        {"no point without -p", {"-q", "-n", "eve lone"}, 1, "", ""},
        {"the status display names each list searched",
         {"-p", "points.lst", "-n", "eve lone"},
         0,
         searchMatch("2:4800/77.1", "Point", "Lone Point", "Lodz PL", "Eve Lone"),
         "",
         kPintaBanner + " >>> NODELIST.233 <<<  Searching for \"eve lone\":  >>> POINTS.LST <<<  "
                        "Searching for \"eve lone\": \n1 system found\n"},
    };
    for (const RunCase &row : rows)
        check(row);
}

TEST_F(Points, WritesPointsAsJson) {
    const std::string pointTwo = pointJson(2, 4800, 42, 2, "fidonet", "Pvt", "Point Two",
                                           "Warsaw PL", "Bob Two", "-Unpublished-", 300);
    // For a point that is not there JSON has no output, just status 1, where the report says "No
    // entry found". The boss 2:4800/77 is not in the nodelist, yet its domain is fidonet, as zone
    // 2 is there.
    const RunCase rows[] = {
        {"a point looked up", {"-j", "-p", "points.lst", "2:4800/42.2"}, 0, pointTwo, ""},
        {"a point searched", {"-j", "-p", "points.lst", "-n", "bob two"}, 0, pointTwo, ""},
        {"a point not there: no line", {"-j", "-p", "points.lst", "2:4800/42.9"}, 1, "", ""},
        {"a boss the nodelist lacks",
         {"-j", "-p", "points.lst", "2:4800/77.1"},
         0,
         pointJson(2, 4800, 77, 1, "fidonet", "Point", "Lone Point", "Lodz PL", "Eve Lone",
                   "-Unpublished-", 300),
         ""},
    };
    for (const RunCase &row : rows)
        check(row);
}

// The point's network is its boss's: the network whose list holds the
// boss's zone.
TEST(PointNetworks, APointIsOfItsBosssNetwork) {
    TempDir dir;
    dir.write("NODELIST.233", nodelistText(kNodelist));
    // This list has zone 21 and NODELIST.233 has zone 2, with no zone in both, so a boss's zone
    // alone settles its network.
    dir.write("FSXNET.233",
              nodelistText(header("fsxNet") +
                           "Zone,21,fsxNet,Wellington,Zone_Sysop,64-4-555-0021,9600\n"
                           "Host,1,Net_One,Auckland,Host_One,64-9-555-0001,9600\n"
                           ",100,Hundred_BBS,Auckland,Fsx_Sysop,64-9-555-0100,9600\n"));
    // One pointlist with bosses of two networks, so the network cannot be taken from the file as a
    // whole. Both points are number 1 and differ by their boss.
    dir.write("fsx.lst", "Boss,21:1/100\n"
                         ",1,Kiwi_Point,Auckland,Kai_Point,-Unpublished-,9600\n"
                         "Boss,2:4800/42\n"
                         ",1,Kiwi_Two,Warsaw,Kai_Two,-Unpublished-,9600\n");
    const std::string kiwi =
        pointReport("21:1/100.1@fsxnet", "Point", "21:1/100@fsxnet, Hundred BBS", "Kiwi Point",
                    "Kai Point", "-Unpublished-", "Auckland", "9600");
    // A FidoNet address stays plain in a lookup but gets @fidonet in the search, where systems of
    // both networks stand side by side. In JSON the address is 21:1/100.1 without a domain, which
    // the boss and domain fields carry.
    const RunCase rows[] = {
        {"found by its zone", {"-q", "-p", "fsx.lst", "21:1/100.1"}, 0, kiwi, ""},
        {"named by its domain", {"-q", "-p", "fsx.lst", "21:1/100.1@fsxnet"}, 0, kiwi, ""},
        {"FidoNet's own, its address plain",
         {"-q", "-p", "fsx.lst", "2:4800/42.1"},
         0,
         pointReport("2:4800/42.1", "Point", "2:4800/42, Warsaw Central", "Kiwi Two", "Kai Two",
                     "-Unpublished-", "Warsaw", "9600"),
         ""},
        {"JSON names its boss with the domain",
         {"-j", "-p", "fsx.lst", "21:1/100.1"},
         0,
         pointJson(21, 1, 100, 1, "fsxnet", "Point", "Kiwi Point", "Auckland", "Kai Point",
                   "-Unpublished-", 9600),
         ""},
        {"a search over several lists: every address with its domain",
         {"-q", "-p", "fsx.lst", "-n", "kiwi"},
         0,
         searchMatch("21:1/100.1@fsxnet", "Point", "Kiwi Point", "Auckland", "Kai Point") +
             searchMatch("2:4800/42.1@fidonet", "Point", "Kiwi Two", "Warsaw", "Kai Two"),
         ""},
    };
    for (const RunCase &row : rows)
        expectRun(PINTA_PATH, "pinta", row, dir.path());
}

} // namespace
