// The node lookup run end to end: options, address, report, country line,
// messages and statuses, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// Several lines exist to catch one mistake each. Node 5 stands only under Host 271, so a search
// for 2:270/5 that ran past that Host line would wrongly find it. Node 12345 is the trap for a
// request for 1234. Node 22 stops right after its baud, with no comma and no flags. No zone 1 is
// present, which the default-zone case needs. Adding entries here can turn a "not found" row into
// a hit.
const char kNodelist[] =
    ";A pinta test nodelist\n"
    "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
    "Host,270,Hamburg_Net,Hamburg_DE,Host_Sysop,49-40-555-0270,9600,CM,XA\n"
    "Hub,10,The_Hub,Altona,Hub_Sysop,49-40-555-0210,9600,XA\n"
    ",017,Seventeen_BBS,Hamburg_DE,Joe_Sysop,49-40-555-0217,14400,CM,XA,V32B_X\n"
    ";E a comment inside the net\n"
    "Pvt,20,Hidden,Hamburg,Pvt_Sysop,-Unpublished-,9600,MO\n"
    "Down,21,Gone,Hamburg,Down_Sysop,44-20-555-0221,9600\n"
    ",22,Short,Town,S,1-555,96\n"
    ",12345,Five_Digits,Town,S,1-555,9600\n"
    "Host,271,Next_Net,Kiel,Next_Sysop,49-431-555-0271,9600\n"
    ",5,Next_Net_Node,Kiel,Node_Five,49-431-555-0275,9600\n"
    "Zone,3,Far,Sydney,Zone_Three,61-2-555-0300,9600\n"
    "Host,300,Last_Net,Perth,Last_Host,61-8-555-0300,9600\n"
    ",9,Last_Node,Perth,Last_Sysop,61-8-555-0309,2400,XA"; // no line end

// The codes match the leading digits of a phone number up to its first dash: 49-40-555-0217 gives
// Germany, 44-20-555-0221 gives United Kingdom. The underscore in the second name is expected back
// as a blank. An -Unpublished- number has no code to look up, so its report says <Unknown>.
const char kCountries[] = "; test list\n"
                          "49 Germany\n"
                          "44 United_Kingdom\n";

// The list spells this node 017, while the request and the expected address say 17, so the match
// has to go by value and not by spelling. Underscores in the names come back as blanks.
const std::string kNode17 = nodeReport("2:270/17", "Seventeen BBS", "Joe Sysop", "49-40-555-0217",
                                       "Hamburg DE", "14400", "CM,XA,V32B_X");

using Case = RunCase;

// GoogleTest builds a new fixture object for each test, so the tests get separate directories and
// files written by one are not seen by another.
class Pinta : public ::testing::Test {
protected:
    // The status display is expected to show NODELIST.001 in capitals although the file is written
    // in lower case. other.lst gives code 49 a different name from country.lst, so the country
    // shown in a report tells which of the two lists was read.
    void SetUp() override {
        dir.write("nodelist.001", nodelistText(kNodelist));
        dir.write("country.lst", crlf(kCountries));
        dir.write("other.lst", "49 Deutschland\n");
    }
    // The directory goes along with the row because the expected messages name files without a
    // path, as in missing.lst.
    void check(const Case &c) { expectRun(PINTA_PATH, "pinta", c, dir.path()); }
    TempDir dir;
};

// Two effects of -q are pinned here: without it the report is preceded by two line ends, and a
// terminal also gets the banner and the status display. Off a terminal standard error stays empty
// even without -q.
TEST_F(Pinta, ReportsNodes) {
    const std::string quiet = "";
    // A row holds the title, the arguments, the exit status, standard output, standard error and,
    // where given, what standard error shows on a terminal. The rows for nodes that are Host, Hub,
    // Pvt or Down wrap the report in withStatus(), as the first word of the list line has to
    // appear as well. Node 0 has no line of its own: 2:270/0 is answered from the Host line of net
    // 270.
    const Case cases[] = {
        {"report with the status display",
         {"2:270/17"},
         0,
         "\n\n" + kNode17,
         "",
         kPintaBanner + statusLine("NODELIST.001", "2", "Fnd!", "270", "Fnd!") + "\n"},
        {"quiet", {"-q", "2:270/17"}, 0, kNode17, quiet},
        {"option after the address", {"2:270/17", "-q"}, 0, kNode17, quiet},
        {"point part ignored", {"-q", "2:270/17.5"}, 0, kNode17, quiet},
        {"country line",
         {"-q", "-c", "2:270/17"},
         0,
         nodeReport("2:270/17", "Seventeen BBS", "Joe Sysop", "49-40-555-0217", "Hamburg DE",
                    "14400", "CM,XA,V32B_X", "Germany"),
         quiet},
        {"country list named",
         {"-q", "-cother.lst", "2:270/17"},
         0,
         nodeReport("2:270/17", "Seventeen BBS", "Joe Sysop", "49-40-555-0217", "Hamburg DE",
                    "14400", "CM,XA,V32B_X", "Deutschland"),
         quiet},
        {"country unknown",
         {"-q", "-c", "2:270/20"},
         0,
         withStatus(nodeReport("2:270/20", "Hidden", "Pvt Sysop", "-Unpublished-", "Hamburg",
                               "9600", "MO", "<Unknown>"),
                    "Pvt"),
         quiet},
        {"country name with blanks",
         {"-q", "-c", "2:270/21"},
         0,
         withStatus(nodeReport("2:270/21", "Gone", "Down Sysop", "44-20-555-0221", "Hamburg",
                               "9600", "", "United Kingdom"),
                    "Down"),
         quiet},
        {"node 0 is the Host line",
         {"-q", "2:270/0"},
         0,
         withStatus(nodeReport("2:270/0", "Hamburg Net", "Host Sysop", "49-40-555-0270",
                               "Hamburg DE", "9600", "CM,XA"),
                    "Host"),
         quiet},
        {"a hub",
         {"-q", "2:270/10"},
         0,
         withStatus(nodeReport("2:270/10", "The Hub", "Hub Sysop", "49-40-555-0210", "Altona",
                               "9600", "XA"),
                    "Hub"),
         quiet},
        {"after a comment line inside the net",
         {"-q", "2:270/20"},
         0,
         withStatus(nodeReport("2:270/20", "Hidden", "Pvt Sysop", "-Unpublished-", "Hamburg",
                               "9600", "MO"),
                    "Pvt"),
         quiet},
        {"a short baud ending the line",
         {"-q", "2:270/22"},
         0,
         nodeReport("2:270/22", "Short", "S", "1-555", "Town", "96", ""),
         quiet},
        {"a five-digit node, whole",
         {"-q", "2:270/12345"},
         0,
         nodeReport("2:270/12345", "Five Digits", "S", "1-555", "Town", "9600", ""),
         quiet},
        {"last line without line end",
         {"-q", "3:300/9"},
         0,
         nodeReport("3:300/9", "Last Node", "Last Sysop", "61-8-555-0309", "Perth", "2400", "XA"),
         quiet},
    };
    for (const Case &c : cases)
        check(c);
}

// A lookup that finds nothing still exits with 0 here. The text tells how far it got: a leading
// blank before "No entry found" means that the zone or the net was missing, no blank means that
// the net was found but the node was not.
TEST_F(Pinta, SaysWhenThereIsNoEntry) {
    // With the zone missing the net part of the status display stays blank, since no net was
    // looked for. The address 270/17 is taken as 1:270/17; the list has no zone 1, so the answer
    // is the one for a missing zone, with the leading blank, even though 2:270/17 exists.
    const Case cases[] = {
        {"zone missing, noisy",
         {"9:1/1"},
         0,
         "\n\n No entry found\n",
         "",
         kPintaBanner + statusLine("NODELIST.001", "9", "NtFnd", "", "") + "\n"},
        {"zone missing, quiet", {"-q", "9:1/1"}, 0, " No entry found\n", ""},
        {"net missing, noisy",
         {"2:999/1"},
         0,
         "\n\n No entry found\n",
         "",
         kPintaBanner + statusLine("NODELIST.001", "2", "Fnd!", "999", "NtFnd") + "\n"},
        {"net missing, quiet", {"-q", "2:999/1"}, 0, " No entry found\n", ""},
        {"node missing, the next net ends the search",
         {"-q", "2:270/5"},
         0,
         "No entry found\n",
         ""},
        {"node missing from the last net", {"-q", "3:300/8"}, 0, "No entry found\n", ""},
        {"node missing, noisy",
         {"2:271/6"},
         0,
         "\n\nNo entry found\n",
         "",
         kPintaBanner + statusLine("NODELIST.001", "2", "Fnd!", "271", "Fnd!") + "\n"},
        {"a four-digit node is not its five-digit neighbour",
         {"-q", "2:270/1234"},
         0,
         "No entry found\n",
         ""},
        {"zone defaults to 1", {"-q", "270/17"}, 0, " No entry found\n", ""},
    };
    for (const Case &c : cases)
        check(c);
}

// Three kinds of refusal are kept apart: a malformed address gives 1 and a message on standard
// output, a wrong option or a missing address gives 1 and the usage on standard error, and a bad
// seek gives 255.
TEST_F(Pinta, RefusesBadArguments) {
    // The same text serves two ends. Asked for with -h it comes alone with status 0; after an
    // error it is followed by one more line end and the status is 1.
    const std::string help = kPintaUsage;
    const std::string usage = help + "\n";
    // Options take effect in the order given, so of -h and a bad seek the first one decides the
    // outcome, and both come before the address is examined. The over-long address has 20
    // characters, one more than the limit. The name for -c must be attached: in "-c list.txt" the
    // name becomes the first plain argument and fails as an address.
    const Case cases[] = {
        {"no node", {"2:270"}, 1, "Invalid address format\n", ""},
        {"empty node", {"2:270/"}, 1, "Invalid address format\n", ""},
        {"net alone", {"270"}, 1, "Invalid address format\n", ""},
        {"two slashes", {"2:270/17/5"}, 1, "Invalid address format\n", ""},
        {"letters in the zone", {"a:270/17"}, 1, "Invalid address format\n", ""},
        {"two colons", {"2::270/17"}, 1, "Invalid address format\n", ""},
        {"longer than 19 characters", {"12345:32767/12345.67"}, 1, "Invalid address format\n", ""},
        {"-c with a blank takes the name as the address",
         {"-c", "list.txt", "2:270/17"},
         1,
         "Invalid address format\n",
         ""},
        {"no address", {"-q"}, 1, "", usage},
        {"-h", {"-h"}, 0, "", help},
        {"-h before a bad seek", {"-h", "-s", "500"}, 0, "", help},
        {"bad seek before -h", {"-s", "500", "-h"}, 255, "", "Invalid seek offset\n"},
        {"a seek of letters", {"-s", "abc", "2:270/17"}, 255, "", "Invalid seek offset\n"},
        {"an empty seek", {"-s", "", "2:270/17"}, 255, "", "Invalid seek offset\n"},
        {"a seek with a percent sign", {"-s50%", "2:270/17"}, 255, "", "Invalid seek offset\n"},
        {"-h on a terminal: the banner box first", {"-h"}, 0, "", help, kPintaBanner + help},
        {"usage on a terminal after an error",
         {"-z", "2:270/17"},
         1,
         "",
         "pinta: invalid option -- 'z'\n" + usage,
         "pinta: invalid option -- 'z'\n" + kPintaBanner + usage},
        {"--help on standard output", {"--help"}, 0, kPintaUsage, ""},
        {"--version", {"--version"}, 0, "pinta 0.91\n", ""},
        {"bad seek before the address is looked at",
         {"-s", "-1", "junk"},
         255,
         "",
         "Invalid seek offset\n"},
        {"seek 99 accepted, nothing after it",
         {"-q", "-s", "99", "2:270/17"},
         0,
         " No entry found\n",
         ""},
        {"unknown option", {"-z", "2:270/17"}, 1, "", "pinta: invalid option -- 'z'\n" + usage},
        {"missing option argument",
         {"2:270/17", "-s"},
         1,
         "",
         "pinta: option requires an argument -- 's'\n" + usage},
    };
    for (const Case &c : cases)
        check(c);
}

TEST_F(Pinta, NeedsItsFiles) {
    // The fixture's own directory already holds a nodelist and country lists, so the runs that
    // must find nothing need a second one.
    TempDir empty;
    const Case cases[] = {
        {"country list missing",
         {"-q", "-cmissing.lst", "2:270/17"},
         2,
         "",
         "missing.lst: No such file or directory\n"},
    };
    for (const Case &c : cases)
        check(c);

    // Both files are missing here, yet only country.lst is named and the status is 2 and not 3:
    // the country list is opened before a nodelist is looked for.
    ProgramResult result = runProgram(PINTA_PATH, "pinta", {"-c", "2:270/17"}, empty.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, ("country.lst: No such file or directory\n"));

    result = runProgram(PINTA_PATH, "pinta", {"2:270/17"}, empty.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, ("No matching nodelist found\n"));

    // A candidate that exists but cannot be used is a different outcome from no candidate at all:
    // it is named as passed over and the status rises from "nothing matched", 3, to a file error,
    // 2.
    empty.write("nodelist.zip", "");
    result = runProgram(PINTA_PATH, "pinta", {"2:270/17"}, empty.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, ("nodelist.zip: empty file (passed over)\n"));

    // 5000 characters exceed what Linux accepts for a path, so the system refuses the name itself.
    // That must come out as the system's error with status 2 and not as "No matching nodelist
    // found".
    const std::string longBase(5000, 'n');
    result = runProgram(PINTA_PATH, "pinta", {"-q", "-i", longBase, "2:270/17"}, empty.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, longBase + ": File name too long\n");
}

} // namespace
