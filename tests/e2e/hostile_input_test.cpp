// Bad input for both programs: broken, huge and strange nodelists, country
// lists and arguments. Each row holds the exact result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using namespace std::string_literals;

// Deterministic bytes without digits, "Z" or ";" so that no line can open a
// zone, end a net or give a country code.
std::string garbage(std::size_t size, unsigned seed) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps by definition, so one seed gives the same bytes in every run.
        // Bits 16 to 23 are used because the low bits of such a generator repeat after a short
        // period.
        seed = seed * 1103515245u + 12345u;
        char c = static_cast<char>(seed >> 16);
        // A forbidden byte is replaced, not skipped, so the result is exactly size bytes long.
        // Line ends and NUL bytes are not filtered and may occur.
        if ((c >= '0' && c <= '9') || c == 'Z' || c == ';')
            c = 'q';
        bytes += c;
    }
    return bytes;
}

// The rows are brace-initialised in field order, so a new field belongs at the end with a default,
// as err has. A row that leaves err out demands an empty standard error.
struct Case {
    const char *title;
    std::string nodelist; // written as nodelist.001, byte for byte
    std::string program;  // "lumo" or "pinta"
    std::vector<std::string> arguments;
    int status;
    std::string out; // compared after turning "\n" into CR LF
    std::string err = "";
};

// Runs one row in its own directory, so no row sees another's files. The checks are EXPECT, not
// ASSERT: a wrong status still lets both texts be compared, and the rows after it still run.
void check(const Case &c) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    dir.write("nodelist.001", c.nodelist);
    // Whatever is not "lumo" runs pinta, so a misspelt program in a row starts the wrong one
    // instead of failing at once.
    bool lumo = c.program == "lumo";
    ProgramResult result =
        runProgram(lumo ? LUMO_PATH : PINTA_PATH, c.program, c.arguments, dir.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, (c.out));
    EXPECT_EQ(result.err, c.err);
}

// Zone 1 and net 5, which the rows ask for as 1:5. It ends with a line end, so a row can append
// its node lines directly.
const std::string kHead = "Zone,1,Z\r\nHost,5,Net,T,S,P,9600\r\n";

TEST(HostileNodelist, BrokenFiles) {
    // It has no line end of its own; each row adds one. The name is 1,048,576 characters long. The
    // report shows 252 of them, which is 255 less the three characters of ",1,".
    const std::string megabyteLine = ",1," + std::string(1 << 20, 'x');
    // Literals with a NUL inside need the s suffix, as a plain one would end at the NUL. A hex
    // escape takes every hex digit that follows: "\x1aMid" works because M is none. The rows also
    // fix when 0x1A ends a list: with nothing but line ends after it, it does (the 70,000 line
    // ends are not listed), while one followed by a line "X" is listed as text.
    const Case cases[] = {
        // An empty file, as a failed transfer leaves, is no nodelist.
        {"empty nodelist",
         "",
         "lumo",
         {"-q", "1:5"},
         2,
         "",
         "nodelist.001: empty file (passed over)\n"},
        {"empty nodelist",
         "",
         "pinta",
         {"-q", "1:5/1"},
         2,
         "",
         "nodelist.001: empty file (passed over)\n"},
        {"only the end mark",
         "\x1a\r\n",
         "pinta",
         {"-q", "1:5/1"},
         2,
         "",
         "nodelist.001: empty file (passed over)\n"},
        {"the end mark, then 70,000 line ends",
         kHead + ",1,One\r\n\x1a" + std::string(70000, '\n'),
         "lumo",
         {"-q", "1:5"},
         0,
         "\nHost,5,Net,T,S,P,9600\n,1,One\n"},
        {"binary garbage", garbage(65536, 1), "lumo", {"-q", "-f", "1:5"}, 0, ""},
        {"binary garbage", garbage(65536, 2), "pinta", {"-q", "1:5/1"}, 0, " No entry found\n"},
        {"garbage after the Host line",
         kHead + garbage(4096, 3),
         "pinta",
         {"-q", "1:5/1"},
         0,
         "No entry found\n"},
        {"a line of 1 MB is listed whole",
         kHead + megabyteLine + "\r\n,2,Two\r\n",
         "lumo",
         {"-q", "1:5"},
         0,
         "\nHost,5,Net,T,S,P,9600\n" + megabyteLine + "\n,2,Two\n"},
        {"a node after a line of 1 MB",
         kHead + megabyteLine + "\r\n,2,Two\r\n",
         "pinta",
         {"-q", "1:5/2"},
         0,
         nodeReport("1:5/2", "Two")},
        {"the start of a line of 1 MB",
         kHead + megabyteLine + "\r\n",
         "pinta",
         {"-q", "1:5/1"},
         0,
         nodeReport("1:5/1", std::string(252, 'x'))},
        {"NUL bytes of a raw line pass whole",
         kHead + ",1,Nul\0Tail,T\r\n,2,Two\r\n"s,
         "lumo",
         {"-q", "1:5"},
         0,
         "\nHost,5,Net,T,S,P,9600\n,1,Nul\0Tail,T\n,2,Two\n"s},
        {"NUL bytes translated with the line",
         kHead + ",1,N\0_\r\n"s,
         "lumo",
         {"-q", "-tf_", "-tt ", "1:5"},
         0,
         "\nHost,5,Net,T,S,P,9600\n,1,N\0 \n"s},
        {"NUL in the node line",
         kHead + ",1,Nul\0Tail,T\r\n"s,
         "pinta",
         {"-q", "1:5/1"},
         0,
         nodeReport("1:5/1", "Nul")},
        {"0x1A inside lines is text",
         kHead + ",1,Sub\x1aMid,T\r\n\x1a\r\nX\r\n\x1a",
         "lumo",
         {"-q", "1:5"},
         0,
         "\nHost,5,Net,T,S,P,9600\n,1,Sub\x1aMid,T\n\x1a\nX\n"},
        {"CR without LF is text",
         kHead + ",1,A\rB,T\r\n",
         "lumo",
         {"-q", "1:5"},
         0,
         "\nHost,5,Net,T,S,P,9600\n,1,A\rB,T\n"},
        {"CR without LF in a report",
         kHead + ",1,A\rB,T\r",
         "pinta",
         {"-q", "1:5/1"},
         0,
         nodeReport("1:5/1", "A\rB", "", "", "T\r")},
        {"lines with LF alone",
         "Zone,1\nHost,5,Net\n,1,One\n",
         "lumo",
         {"-q", "1:5"},
         0,
         "\nHost,5,Net\n,1,One\n"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(HostileNodelist, LinesAtTheBufferLimits) {
    // The lengths lie at and next to the places where a line reader may split: 255 and twice 255,
    // then the neighbours of 512, and 1023 as one less than 1024.
    for (std::size_t length : {255u, 256u, 510u, 511u, 512u, 1023u}) {
        SCOPED_TRACE(length);
        // The fields before the filler take 18 characters, so length 255 gets 237 of 'f'. A length
        // below 18 would wrap the unsigned subtraction and ask for an impossible string.
        const std::string line = ",1,Long,T,S,P,300," + std::string(length - 18, 'f');
        // Stops the test if the prefix is edited without its 18; otherwise the checks below would
        // quietly run at other lengths than those named.
        ASSERT_EQ(line.size(), length);
        const std::string nodelist = kHead + line + "\r\n,2,After,T,S,P,300\r\n";
        check({"raw listing keeps the line whole",
               nodelist,
               "lumo",
               {"-q", "1:5"},
               0,
               "\nHost,5,Net,T,S,P,9600\n" + line + "\n,2,After,T,S,P,300\n"});
        // This fails if the rest of the long line is taken for a line of its own or swallows the
        // next one. nodeReport takes S, P, T where the nodelist line has T, S, P.
        check({"the node after it is found",
               nodelist,
               "pinta",
               {"-q", "1:5/2"},
               0,
               nodeReport("1:5/2", "After", "S", "P", "T", "300")});
        // With every length of the loop the report ends at the 255th character, so 255 - 18 = 237
        // of 'f' are expected, for the line of 1023 as for that of 255.
        check({"the long line itself, whole within 255 characters",
               nodelist,
               "pinta",
               {"-q", "1:5/1"},
               0,
               nodeReport("1:5/1", "Long", "S", "P", "T", "300",
                          std::string((length < 255 ? length : 255) - 18, 'f'))});
    }
}

// Only a line's first piece begins a line: a keyword that a later piece of a
// long comment or a long name begins with opens no zone or net, ends no net,
// is no entry, no row and no match, for every reader alike.
TEST(HostileNodelist, LaterPiecesOfLongLinesOpenNothing) {
    // Both keywords begin at offset 511: one ";" and 510 of 'x' here, ",1," and 508 of 'y' in the
    // node line. For a reader that takes 511 characters at a time they are the first thing in the
    // second piece.
    const std::string comment = ";" + std::string(510, 'x') + "Zone,9,Phantom_Zone";
    const std::string longNode = ",1," + std::string(508, 'y') + "Host,7,Phantom_Net";
    // The real zone 9 and net 7 come after the false ones and bear the same numbers, so a reader
    // that opens a false one gives a visibly different answer for 9:7.
    const std::string nodelist =
        crlf("Zone,1,Z\nHost,5,Net,T,S,P,9600\n" + comment + "\n" + longNode +
             "\n,2,After,T,S,P,300\n"
             "Zone,9,Real_Nine\nHost,7,Real_Seven\n,1,Real\n");
    const std::string net5 = "\nHost,5,Net,T,S,P,9600\n" + longNode + "\n,2,After,T,S,P,300\n";
    const std::string shortName(252, 'y'); // within the line's first 255 characters
    const Case cases[] = {
        {"a raw listing writes the long line whole", nodelist, "lumo", {"-q", "1:5"}, 0, net5},
        {"the hunts pass over the pieces",
         nodelist,
         "lumo",
         {"-q", "9:7"},
         0,
         "\nHost,7,Real_Seven\n,1,Real\n"},
        {"the long line is one node",
         nodelist,
         "pinta",
         {"-q", "1:5/1"},
         0,
         nodeReport("1:5/1", shortName)},
        {"a piece ends no net and is no node",
         nodelist,
         "pinta",
         {"-q", "1:5/7"},
         0,
         "No entry found\n"},
        {"the node after the long line",
         nodelist,
         "pinta",
         {"-q", "1:5/2"},
         0,
         nodeReport("1:5/2", "After", "S", "P", "T", "300")},
        {"no piece is a match", nodelist, "pinta", {"-q", "-n", "phantom"}, 1, ""},
        {"the search gives the long line the lookup's address",
         nodelist,
         "pinta",
         {"-q", "-n", "yyyy"},
         0,
         "1:5/1                   " + shortName + " " + std::string(24, ' ') + " \n"},
    };
    for (const Case &c : cases)
        check(c);

    TempDir dir;
    dir.write("nodelist.001", nodelist);
    ProgramResult table = runProgram(LUMO_PATH, "lumo", {"-q", "-f", "1:5"}, dir.path());
    // The three are the Host line, the long node and the node after it. A later piece counted as
    // an entry would make four, and likewise four lines in the JSON output below, which has one
    // object a line.
    EXPECT_NE(table.out.find("   3 Systems Found"), std::string::npos) << table.out;
    ProgramResult json = runProgram(LUMO_PATH, "lumo", {"-q", "-j", "1:5"}, dir.path());
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 3) << json.out;
}

TEST(HostileNodelist, NumbersBeyond32Bits) {
    const std::string nodelist =
        "Zone,99999999999,Big\r\nHost,4294967296,Huge\r\n,1,One\r\n,99999,Five_Digits\r\n";
    // Zone and net numbers that are too large all become 2147483647, as the last row shows. In the
    // first row zone and net asked for are thus the same number, which names the zone's own net,
    // so the Zone line alone is listed and not the Host line after it. A node number that is too
    // large matches nothing instead. " No entry found" with its leading space is the answer when
    // the net is missing; without the space the net was found and the node was not.
    const Case cases[] = {
        {"zone and net clamped alike: the zone's own net",
         nodelist,
         "lumo",
         {"-q", "4294967296:99999999999"},
         0,
         "\nZone,99999999999,Big\n"},
        {"a clamped zone", nodelist, "pinta", {"-q", "9999999999:9/1"}, 0, " No entry found\n"},
        {"node beyond 32 bits never matches",
         "Zone,1\r\nHost,1,N\r\n,99999,Five\r\n",
         "pinta",
         {"-q", "1:1/99999999999"},
         0,
         "No entry found\n"},
        {"a 1000-digit net",
         "Zone,1\r\nHost,2147483647,Max\r\n",
         "lumo",
         {"-q", "1:" + std::string(1000, '9')},
         0,
         "\nHost,2147483647,Max\n"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(HostileNodelist, TakesOnlyOrdinaryFiles) {
    TempDir dir;
    dir.write("nodelist.001", kHead);
    // The directory and the link to a missing file both carry higher numbers than the real list,
    // so a choice by number that did not look at the kind of file would take one of them.
    std::filesystem::create_directory(dir.file("nodelist.999"));
    ASSERT_EQ(symlink("gone", dir.file("nodelist.998").c_str()), 0);
    ProgramResult result = runOnTerminal(LUMO_PATH, "lumo", {"1:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ("\nHost,5,Net,T,S,P,9600\n"));
    // Run on a terminal without -q, lumo adds its banner and a status line on standard error. The
    // list's name is shown there in capitals though the file is in lower case.
    EXPECT_EQ(result.err,
              kLumoBanner + statusLine("NODELIST.001", "1", "Fnd!", "5", "Fnd!") + "\n");

    // Here a directory is the only thing with a list's name, so nothing matches and the status is
    // 3, not the 2 of a list that cannot be read.
    TempDir only;
    std::filesystem::create_directory(only.file("nodelist.999"));
    result = runProgram(PINTA_PATH, "pinta", {"1:5/1"}, only.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, ("No matching nodelist found\n"));

    // Now the bare base name exists, so it is tried and its own error is reported with status 2.
    // The text under nodelist.zip is neither taken as a list nor mentioned.
    std::filesystem::create_directory(only.file("nodelist"));
    only.write("nodelist.zip", "not a nodelist");
    result = runProgram(LUMO_PATH, "lumo", {"-q", "1:5"}, only.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, ("nodelist: Is a directory\n"));
}

TEST(HostileArguments, LongArgumentsAndManyOptions) {
    TempDir dir;
    dir.write("nodelist.001", kHead);
    // A zone of 1000 digits is refused by pinta as a malformed address, whereas lumo clamps a net
    // of 1000 digits in the test above. The refusal goes to standard output.
    ProgramResult result =
        runProgram(PINTA_PATH, "pinta", {std::string(1000, '1') + ":5/1"}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, ("Invalid address format\n"));

    result = runProgram(LUMO_PATH, "lumo", {std::string(1000, 'x')}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, ("Invalid zone:net format\n"));

    // Repeating an option is harmless, and the address after 5000 of them must still be found.
    std::vector<std::string> options(5000, "-q");
    options.push_back("1:5");
    result = runProgram(LUMO_PATH, "lumo", options, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ("\nHost,5,Net,T,S,P,9600\n"));

    // Option parsing does not stop at the first bad one: each gets its message, then the usage
    // comes once. That is 3000 times 29 bytes, 87,000 bytes on standard error before the usage.
    std::vector<std::string> bad(3000, "-z");
    bad.push_back("1:5/1");
    result = runProgram(PINTA_PATH, "pinta", bad, dir.path());
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += "pinta: invalid option -- 'z'\n";
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (expected + kPintaUsage + "\n"));
}

TEST(HostileCountryList, LongBinaryAndDirectoryLists) {
    TempDir dir;
    // Each node tests one case by the start of its phone field: code 256, code 300, no number at
    // all, and a code too large for 32 bits.
    dir.write("nodelist.001",
              kHead + ",1,One,T,S,256-1,9600\r\n,2,Two,T,S,300-1,9600\r\n"
                      ",3,Three,T,S,-Unpublished-,9600\r\n,4,Four,T,S,99999999999,9600\r\n");
    std::string list;
    // Entry number and code are the same here, so code 256 is the last entry within a limit of 256
    // and code 300 lies beyond it, though the file holds it.
    for (int i = 1; i <= 10000; ++i)
        list += std::to_string(i) + " Country_" + std::to_string(i) + "\n";
    list += "99999999999 Far_Away\n";
    dir.write("long.lst", list);
    // The list and node 4's phone hold different numbers, 4294967296 and 99999999999. They match
    // only because both are clamped to one value.
    dir.write("clamped.lst", "4294967296 Far_Away\n");
    // The garbage has no digits, so its lines give code 0, and the unpublished phone of node 3
    // gives 0 too. That makes them match with an empty name, not "<Unknown>".
    dir.write("binary.lst", garbage(20000, 4));
    std::filesystem::create_directory(dir.file("dir.lst"));
    const struct {
        const char *title, *list, *address, *expected;
    } cases[] = {
        {"the 256th entry is read", "-clong.lst", "1:5/1", "Country 256"},
        {"entries past 256 are not", "-clong.lst", "1:5/2", "<Unknown>"},
        {"codes beyond 32 bits clamp alike", "-cclamped.lst", "1:5/4", "Far Away"},
        {"binary list: every slot has code 0 and no name", "-cbinary.lst", "1:5/3", ""},
        {"binary list: no other code", "-cbinary.lst", "1:5/1", "<Unknown>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramResult result =
            runProgram(PINTA_PATH, "pinta", {"-q", c.list, c.address}, dir.path());
        EXPECT_EQ(result.status, 0);
        // The line end is part of the text sought. Without it the row that expects an empty
        // country would be satisfied by any country at all.
        EXPECT_NE(result.out.find((std::string("      Country: ") + c.expected + "\n")),
                  std::string::npos)
            << result.out;
    }
    // A country list that cannot be read ends the run with status 2, even though the node itself
    // could be reported; an unknown country above leaves the status at 0.
    ProgramResult result =
        runProgram(PINTA_PATH, "pinta", {"-q", "-cdir.lst", "1:5/1"}, dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, ("dir.lst: Is a directory\n"));
}

} // namespace

namespace {

TEST(HostileOutput, ReportsAFullStandardOutput) {
    TempDir dir;
    dir.write("nodelist.001", "Zone,1\r\nHost,5,Net\r\n,1,One\r\n");
    // Every write to Linux's /dev/full fails for lack of space. Output this short can wait in a
    // buffer until the end, so the failure may show only when that is flushed, and the exit status
    // must still tell of it.
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "1:5"}, dir.path(), "/dev/full");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, ("standard output: No space left on device\n"));

    result = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path(), "/dev/full");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, ("standard output: No space left on device\n"));

    result = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/9"}, dir.path(), "/dev/full");
    EXPECT_EQ(result.status, 3); // "No entry found" could not be written either
}

} // namespace
