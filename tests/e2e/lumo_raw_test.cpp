// The net lister run end to end: options, messages, statuses and the raw
// listing, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// Runs lumo in temporary directories and compares its exit status, standard output and standard
// error with exact expected text. The LumoRaw fixture writes the nodelist below into a fresh
// directory for each test. Its table tests pass their rows to check(), while the output file test
// calls run() and then reads the directory. The LumoNodelist and LumoSeek tests build directories
// of their own, because there the names, numbers or sizes of the files decide the result.
const char kNodelist[] = ";A Test nodelist\n"
                         "zone,4,lower_case_zone,Nowhere,Nobody,0,300\n"
                         "Host,400,Net_Of_The_Lower_Case_Zone,Nowhere,Nobody,0,300\n"
                         "Zone,1,Zone_One,Somewhere,Sysop_One,1-555-0001,9600,CM\n"
                         "Host,100,Net_Hundred,Town,Host_Sysop,1-555-0100,9600,CM,XA\n"
                         ",1,Node_One,Town,Sysop_A,1-555-0101,9600,CM\n"
                         "Hub,2,Hub_Two,Town,Sysop_B,1-555-0102,9600,XA\n"
                         "Pvt,3,Private_Three,Town,Sysop_C,-Unpublished-,9600,MO\n"
                         "Down,4,Down_Four,Town,Sysop_D,1-555-0104,9600,CM\n"
                         ",5,Mail_Only,Town,Sysop_E,1-555-0105,9600,CM,mo\n"
                         ";\n"
                         "Zone,2,Zone_Two,Elsewhere,Sysop_Two,2-555-0002,9600,CM\n"
                         "Region,20,Region_Twenty,Elsewhere,Sysop_R,2-555-0020,9600\n"
                         "Host,200,Net_Two_Hundred,City,Host_Two,2-555-0200,9600,CM\n"
                         ",1,First,City,Sysop_F,2-555-0201,9600\n"
                         ";E node 2 left\n"
                         ",3,Third,City,Sysop_G,2-555-0203,9600\n"
                         "Host,0201,Net_Two_O_One,Village,Host_Three,2-555-0210,9600\n"
                         ",1,Lone_Node,Village,Sysop_H,2-555-0211,9600\n"
                         "Zone,3,Zone_Three,Faraway,Sysop_Three,3-555-0003,9600\n"
                         "Host,300,Net_Three_Hundred,Port,Host_Four,3-555-0300,9600\n"
                         ",7,Last_Line,Port,Sysop_I,3-555-0307,9600"; // no line end at the very end

// The raw listing of 1:100. It opens with an empty line, ends its lines with LF although the
// nodelist has CR LF, and keeps keywords, underscores and the lower-case "mo" flag as they stand.
// The bare ";" line that follows node 5 in the nodelist is not part of it.
const std::string kNet100 = "\n"
                            "Host,100,Net_Hundred,Town,Host_Sysop,1-555-0100,9600,CM,XA\n"
                            ",1,Node_One,Town,Sysop_A,1-555-0101,9600,CM\n"
                            "Hub,2,Hub_Two,Town,Sysop_B,1-555-0102,9600,XA\n"
                            "Pvt,3,Private_Three,Town,Sysop_C,-Unpublished-,9600,MO\n"
                            "Down,4,Down_Four,Town,Sysop_D,1-555-0104,9600,CM\n"
                            ",5,Mail_Only,Town,Sysop_E,1-555-0105,9600,CM,mo\n";

// The ";E node 2 left" line between nodes 1 and 3 is missing here on purpose: a comment line is
// dropped from the listing but does not end the net.
const std::string kNet200 = "\n"
                            "Host,200,Net_Two_Hundred,City,Host_Two,2-555-0200,9600,CM\n"
                            ",1,First,City,Sysop_F,2-555-0201,9600\n"
                            ",3,Third,City,Sysop_G,2-555-0203,9600\n";

using Case = RunCase;

// GoogleTest constructs the fixture anew for each TEST_F, so no files pass from one test to
// another. The rows of a single table do share one directory.
class LumoRaw : public ::testing::Test {
protected:
    // The file name is lower case, yet the status display is expected to show NODELIST.001.
    // nodelistText() supplies the CR LF line ends and the final 0x1A, neither of which may turn up
    // in a listing.
    void SetUp() override { dir.write("nodelist.001", nodelistText(kNodelist)); }
    // For tests that must look at the directory after the run, which a table row cannot express.
    ProgramResult run(const std::vector<std::string> &arguments) {
        return runProgram(LUMO_PATH, "lumo", arguments, dir.path());
    }
    // A row holds a title, the arguments, the status, standard output and standard error. The
    // optional last member is the text expected when the program runs on a terminal.
    void check(const Case &c) { expectRun(LUMO_PATH, "lumo", c, dir.path()); }
    TempDir dir;
};

// Rows that differ only in how the net is written or where the options stand expect the same
// bytes, so a failing row points to argument handling rather than to the listing.
TEST_F(LumoRaw, ListsNets) {
    // The nodelist's layout gives each row its ending: net 200 stops at the next Host line, 0201
    // at Zone 3, and 300 at the end of the file. The listing of 300 therefore has no final line
    // end, and the 0x1A must not appear in its place.
    const Case cases[] = {
        {"zone:net, quiet", {"-q", "1:100"}, 0, kNet100, ""},
        {"net alone is zone 1", {"-q", "100"}, 0, kNet100, ""},
        {"options after the net", {"1:100", "-q"}, 0, kNet100, ""},
        {"status display",
         {"1:100"},
         0,
         kNet100,
         "",
         kLumoBanner + statusLine("NODELIST.001", "1", "Fnd!", "100", "Fnd!") + "\n"},
        {"comment inside the net passed over, next Host ends it", {"-q", "2:200"}, 0, kNet200, ""},
        {"third part ignored", {"-q", "2:200:7"}, 0, kNet200, ""},
        {"leading colons skipped", {"-q", "::2:200"}, 0, kNet200, ""},
        {"leading zeros in the nodelist, next Zone ends the net",
         {"-q", "2:201"},
         0,
         "\nHost,0201,Net_Two_O_One,Village,Host_Three,2-555-0210,9600\n"
         ",1,Lone_Node,Village,Sysop_H,2-555-0211,9600\n",
         ""},
        {"last line without line end is listed",
         {"-q", "3:300"},
         0,
         "\nHost,300,Net_Three_Hundred,Port,Host_Four,3-555-0300,9600\n"
         ",7,Last_Line,Port,Sysop_I,3-555-0307,9600",
         ""},
        {"empty -tf and -tt translate nothing", {"-q", "-tf", "-tt", "2:200"}, 0, kNet200, ""},
        {"-s 0 does not seek", {"-q", "-s", "0", "-s00", "2:200"}, 0, kNet200, ""},
    };
    for (const Case &c : cases)
        check(c);
}

// A section that is not found is a normal result: status 0 and an empty listing, without even the
// leading empty line. Only the status display tells a missing zone from a missing net.
TEST_F(LumoRaw, WritesNothingForMissingSections) {
    // The rows without -q still expect an empty standard error, since the banner and status line
    // appear only on a terminal. When the zone is missing the net is not hunted for, so both net
    // fields of statusLine() are empty, as for 9:1.
    const Case cases[] = {
        {"net missing from its zone",
         {"2:999"},
         0,
         "",
         "",
         kLumoBanner + statusLine("NODELIST.001", "2", "Fnd!", "999", "NtFnd") + "\n"},
        {"net of another zone: the next Zone line stops the hunt",
         {"2:100"},
         0,
         "",
         "",
         kLumoBanner + statusLine("NODELIST.001", "2", "Fnd!", "100", "NtFnd") + "\n"},
        {"lower-case keyword is no Zone line", {"-q", "4:400"}, 0, "", ""},
        {"zone missing",
         {"9:1"},
         0,
         "",
         "",
         kLumoBanner + statusLine("NODELIST.001", "9", "NtFnd", "", "") + "\n"},
        {"empty argument is net 0 of zone 1", {"-q", ""}, 0, "", ""},
    };
    for (const Case &c : cases)
        check(c);
}

// Pins which stream and which status belong to each error. Format and translation option messages
// go to standard output, the others to standard error. The usage text goes to standard error for
// -h but to standard output for --help.
TEST_F(LumoRaw, RefusesBadArguments) {
    const std::string usage = kLumoUsage;
    // Order matters in the rows that combine errors. Options are taken from left to right: a bad
    // -s ends the run at once with 255, and -h ends it with 0, so whichever comes first wins. An
    // unknown option is only noted and parsing goes on, which is why "-z -h" still ends with 0.
    // The -tf and -tt strings are compared after the options but before the net is parsed, so
    // "-tfabc abc" gives 2 and not 1.
    const Case cases[] = {
        {"letters", {"abc"}, 1, "Invalid zone:net format\n", ""},
        {"letters in the net", {"1:x2"}, 1, "Invalid zone:net format\n", ""},
        {"zone without net", {"2:"}, 1, "Invalid zone:net format\n", ""},
        {"net without zone", {":5"}, 1, "Invalid zone:net format\n", ""},
        {"colons only", {":::"}, 1, "Invalid zone:net format\n", ""},
        {"no net argument", {"-q"}, 1, "", usage},
        {"-h", {"-h"}, 0, "", usage},
        {"-h after an error", {"-z", "-h"}, 0, "", "lumo: invalid option -- 'z'\n" + usage},
        {"unknown option", {"-z", "1:100"}, 1, "", "lumo: invalid option -- 'z'\n" + usage},
        {"missing option argument",
         {"1:100", "-i"},
         1,
         "",
         "lumo: option requires an argument -- 'i'\n" + usage},
        {"seek above 99", {"-s", "100", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"negative seek", {"-s-1", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"seek beyond 32 bits", {"-s", "99999999999", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"bad seek before -h", {"-s", "500", "-h"}, 255, "", "Invalid seek offset\n"},
        {"a seek of letters", {"-s", "abc", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"an empty seek", {"-s", "", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"a seek with a percent sign", {"-s", "50%", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"a seek with a sign", {"-s", "+5", "1:100"}, 255, "", "Invalid seek offset\n"},
        {"-h before bad seek", {"-h", "-s", "500"}, 0, "", usage},
        {"-h on a terminal: the banner box first", {"-h"}, 0, "", usage, kLumoBanner + usage},
        {"--help on standard output", {"--help", "-s", "500"}, 0, kLumoUsage, ""},
        {"--version", {"1:100", "--version"}, 0, "lumo 0.91\n", ""},
        {"another long option",
         {"--list", "1:100"},
         1,
         "",
         "lumo: unrecognized option '--list'\n" + usage},
        {"invalid translation option", {"-tq", "1:100"}, 1, "Invalid translation option\n", usage},
        {"from without to",
         {"-tfabc", "1:100"},
         2,
         "",
         "Must specify both from and to translate strings\n"},
        {"strings of different lengths",
         {"-tfabc", "-ttxy", "1:100"},
         2,
         "",
         "Translation strings must be the same length\n"},
        {"translation checked before the net",
         {"-tfabc", "abc"},
         2,
         "",
         "Must specify both from and to translate strings\n"},
        {"invalid exclude letter",
         {"-x", "dz", "1:100"},
         1,
         "",
         "Invalid exclude string: dz\n" + usage},
        {"every error reported, usage once",
         {"-xq", "-tz", "-y", "1:100"},
         1,
         "Invalid translation option\n",
         "Invalid exclude string: q\nlumo: invalid option -- 'y'\n" + usage},
    };
    for (const Case &c : cases)
        check(c);
}

// With -o the listing goes to the file byte for byte and standard output stays empty.
TEST_F(LumoRaw, WritesToOutputFile) {
    ProgramResult result = run({"-q", "-o", "net.txt", "1:100"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.read("net.txt"), (kNet100));

    // Net 999 does not exist, yet the file is created and left empty, with status 0.
    result = run({"-q", "-o", "empty.txt", "1:999"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(dir.exists("empty.txt"));
    EXPECT_EQ(dir.read("empty.txt"), "");
}

TEST_F(LumoRaw, ReportsOutputFailures) {
    // Opening /dev/full succeeds on Linux and each write to it fails with "No space left on
    // device", so the second row reaches the error path for writing, while the first fails on
    // opening. The last row writes no bytes and so has nothing that can fail.
    const Case cases[] = {
        {"output directory missing",
         {"-q", "-o", "missing/net.txt", "1:100"},
         3,
         "",
         "missing/net.txt: No such file or directory\n"},
        {"full device",
         {"-q", "-o", "/dev/full", "1:100"},
         3,
         "",
         "/dev/full: No space left on device\n"},
        {"nothing to write is no failure", {"-q", "-o", "/dev/full", "1:999"}, 0, "", ""},
    };
    for (const Case &c : cases)
        check(c);
}

// Separates two failures: status 3 when the directory was read but holds no matching list, and
// status 2 when the path itself cannot be used.
TEST(LumoNodelist, ChoosesAndOpensTheNodelist) {
    TempDir dir;
    // The base name matches but "zip" is no day number, so the file must not be chosen.
    dir.write("nodelist.zip", "not a nodelist");
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "1:100"}, dir.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, ("No matching nodelist found\n"));

    TempDir empty;
    result = runProgram(LUMO_PATH, "lumo", {"1:100"}, empty.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, ("No matching nodelist found\n"));

    // 5000 characters exceed Linux's limits for a single name (255) and for a whole path (4096).
    // The message must repeat the name in full, not cut to some buffer's size.
    const std::string longBase(5000, 'n');
    result = runProgram(LUMO_PATH, "lumo", {"-q", "-i", longBase, "1:100"}, empty.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, longBase + ": File name too long\n");

    // A directory part longer than a name can be: that directory is named,
    // as any directory that cannot be read.
    const std::string longDirectory(300, 'd');
    // 300 characters break only the limit for a single name, as the whole path stays below 4096.
    // The message ends the directory with its slash and leaves out the "nodelist" base.
    result = runProgram(LUMO_PATH, "lumo", {"-q", "-i", longDirectory + "/nodelist", "1:100"},
                        empty.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, longDirectory + "/: File name too long\n");
}

// The node names Old, New and Not_numbered show which file was read. As text "1x7" sorts after
// "107", so a plain comparison of extensions would pick the wrong file.
TEST(LumoNodelist, TakesTheHighestNumberAndItsDisplayName) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("fido"));
    dir.write("fido/NODELIST.099", nodelistText("Zone,1\nHost,5,Old\n"));
    dir.write("fido/nodelist.107", nodelistText("Zone,1\nHost,5,New\n"));
    dir.write("fido/nodelist.1x7", nodelistText("Zone,1\nHost,5,Not_numbered\n"));
    // The ".ext" given to -i does not restrict the choice, as number 107 is still found. A
    // terminal is needed here because the display name appears only in the status line, in
    // capitals and without the directory.
    ProgramResult result =
        runOnTerminal(LUMO_PATH, "lumo", {"-i", "fido/nodelist.ext", "1:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ("\nHost,5,New\n"));
    EXPECT_EQ(result.err,
              kLumoBanner + statusLine("NODELIST.107", "1", "Fnd!", "5", "Fnd!") + "\n");
}

// The seek moves a percentage of the file's size in bytes and drops the rest
// of the line it lands in, a whole line when it lands on a line's start.
TEST(LumoSeek, DropsTheLineItLandsIn) {
    // With CR LF the two lines take 8 and 12 bytes, 20 in all. crlf() is used rather than
    // nodelistText() because a final 0x1A would make the file 41 bytes long, and 49 % of that is
    // byte 20, the start of the Zone line.
    const std::string rest = crlf("Zone,1\nHost,5,Net\n");
    // The 3 taken off are the ";" and the CR LF, which makes the filler one comment line exactly
    // as long as the rest.
    const std::string filler = ";" + std::string(rest.size() - 3, 'x') + "\r\n";
    ASSERT_EQ(filler.size(), rest.size());
    TempDir dir;
    dir.write("nodelist.001", filler + rest); // 50 % lands on the Zone line's start
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-s", "50", "1:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");

    // 49 % of 40 bytes is 19.6, cut to 19, the LF that ends the filler. Only that byte is dropped,
    // so the Zone line is read whole and the net is found.
    result = runProgram(LUMO_PATH, "lumo", {"-q", "-s", "49", "1:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ("\nHost,5,Net\n"));
}

} // namespace
