// The net lister's exclusions, translation and boxed table, end to end.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// Net 250 holds a line of each kind that -x can leave out, and two of its lines carry the
// mail-only flag: Pvt 11 as MO and node 13 as mo. So -xm removes both, while -xp removes 11 alone.
// Net 5 of zone 3 has a single line, for the singular count, and -xmp empties net 7.
const char kNodelist[] = "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
                         "Host,250,London_Net,London,Beth_Carter,44-20-555-0251,9600,CM,XA\n"
                         ",1,Thames_Side,London,Colin_Baker,44-20-555-0252,9600,CM\n"
                         "Hub,10,London_Hub,Camden_Town,Edgar_Price,44-20-555-0254,9600,XA\n"
                         "Pvt,11,Quiet,Camden,Fiona_Grey,-Unpublished-,9600,MO\n"
                         "Down,12,Gone,Camden,Gus_Hale,44-20-555-0256,9600\n"
                         ",13,Mail_Box,Camden,Hana_Ito,44-20-555-0257,2400,CM,mo\n"
                         ";\n"
                         "Zone,3,Far,Sydney,Zone_Three,61-2-555-0300,9600\n"
                         "Host,5,Single,Perth,Ian_Doyle,61-8-555-0005,9600\n"
                         "Host,7,Mail_Host,Perth,Jo_Kerr,61-8-555-0007,9600,MO\n"
                         "Pvt,1,Hidden,Perth,Kim_Lam,-Unpublished-,9600\n"
                         ";\n";

const std::string kHost250 = "Host,250,London_Net,London,Beth_Carter,44-20-555-0251,9600,CM,XA\n";
const std::string kNode1 = ",1,Thames_Side,London,Colin_Baker,44-20-555-0252,9600,CM\n";
const std::string kHub10 = "Hub,10,London_Hub,Camden_Town,Edgar_Price,44-20-555-0254,9600,XA\n";
const std::string kPvt11 = "Pvt,11,Quiet,Camden,Fiona_Grey,-Unpublished-,9600,MO\n";
const std::string kDown12 = "Down,12,Gone,Camden,Gus_Hale,44-20-555-0256,9600\n";
const std::string kNode13 = ",13,Mail_Box,Camden,Hana_Ito,44-20-555-0257,2400,CM,mo\n";

std::string repeat(const std::string &piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Pads but does not cut: a text longer than the width comes back whole and pushes what follows to
// the right. The net and file name in header rely on this, while row cuts its two name columns
// with substr first.
std::string left(const std::string &text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string right(const std::string &text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Box glyphs as single bytes of code page 437, so that size() counts screen columns and the widths
// below can be added up; withUtf8Glyphs turns a finished text into its UTF-8 form.
const std::string kH = "\xC4";
const std::string kV = "\xB3";

// The widths of the Node, Baud and Phone columns; the BBS Name and Sysop
// Name columns give up what they gain, the larger half from BBS Name.
struct Widths {
    // The smallest widths. With 21, 7 and 21 for the other columns they make 72, and five joints
    // bring the inside of the table to 77. Values below these defaults must not be set: the
    // members are unsigned, and gain would wrap around.
    std::size_t node = 4, baud = 4, phone = 15;
    std::size_t gain() const { return node - 4 + baud - 4 + phone - 15; }
    // Rounding up here and down in sysop makes the two cuts add up to gain exactly, so the table
    // keeps its width. A gain of 1 gives 20 and 21; a gain of 8, from node 5, baud 6 and phone 20,
    // gives 17 and 17.
    std::size_t name() const { return 21 - (gain() + 1) / 2; }
    std::size_t sysop() const { return 21 - gain() / 2; }
};

// The joint is the glyph where the column lines meet the rule: \xC2 above the column names, \xC5
// below them, \xC1 above the count. Whatever the widths, 72 columns and 5 joints fill the 77
// between the outer tees.
std::string columnRule(const std::string &joint, Widths w = {}) {
    return "\xC3" + repeat(kH, w.node) + joint + repeat(kH, w.name()) + joint + repeat(kH, 7) +
           joint + repeat(kH, w.sysop()) + joint + repeat(kH, w.phone) + joint +
           repeat(kH, w.baud) + "\xB4\n";
}

// The date is masked as DATE, which the run's output is checked to hold.
const std::string kDate = "MMM DD YYYY HH:MM:SS";

std::string header(const std::string &zoneNet, const std::string &name, Widths w = {}) {
    // Each row of the title box fills 77 columns: 11 + 13 + 8 + 45 for the first, 11 + 66 for the
    // second, and 8 + 24 + 12 + 12 + 1 + 20 for the third, the last 20 being the date. Column
    // names are cut from the right, where blanks stand, so a BBS Name column of 17 still shows its
    // title whole.
    return "\n\xDA" + repeat(kH, 77) + "\xBF\n" + kV + "lumo/2 0.91" + std::string(13, ' ') +
           "Quorvane" + std::string(45, ' ') + kV + "\n" + kV + "(Beta Beta)" +
           std::string(66, ' ') + kV + "\n" + "\xC3" + repeat(kH, 77) + "\xB4\n" + kV +
           left(zoneNet, 8) + std::string(24, ' ') + left(name, 12) + std::string(12, ' ') + " " +
           kDate + kV + "\n" + columnRule("\xC2", w) + kV + right("Node", w.node) + kV +
           std::string("      BBS Name       ").substr(0, w.name()) + kV + " Area  " + kV +
           std::string("     Sysop Name      ").substr(0, w.sysop()) + kV +
           left(std::string("     Phone     ").substr(0, w.phone), w.phone) + kV +
           right("Baud", w.baud) + kV + "\n" + columnRule("\xC5", w);
}

std::string row(const std::string &node, const std::string &name, const std::string &area,
                const std::string &sysop, const std::string &phone, const std::string &baud,
                Widths w = {}) {
    // Only the name and sysop texts are cut to their columns here. Node, area, phone and baud stay
    // whole when too long, so a case must pass them already cut, as 12345 for node 123456.
    return kV + right(node, w.node) + kV + left(name.substr(0, w.name()), w.name()) + kV +
           left(area, 7) + kV + left(sysop.substr(0, w.sysop()), w.sysop()) + kV +
           right(phone, w.phone) + kV + right(baud, w.baud) + kV + "\n";
}

// The count row: the Part's layout for four digits, centred beyond them.
std::string countRow(int count) {
    // Both wordings take 13 characters, the singular with a blank at its end, so up to 9999 the
    // text is 4 + 1 + 13 = 18 long. A count of 0 takes the singular.
    std::string text =
        right(std::to_string(count), 4) + " " + (count <= 1 ? "System Found " : "Systems Found");
    std::size_t blanks = 77 - text.size();
    // An 18-character text gets 28 blanks before it and 31 behind, one less in front than halving
    // 59 would give. For 12000 the text has 19 characters, and the 58 blanks split into 29 and 29.
    std::size_t before = text.size() == 18 ? 28 : blanks / 2;
    return kV + std::string(before, ' ') + text + std::string(blanks - before, ' ') + kV + "\n";
}

std::string footer(int count, Widths w = {}) {
    return columnRule("\xC1", w) + countRow(count) + "\xC0" + repeat(kH, 77) + "\xD9\n";
}

const std::string kRowHost250 =
    row("250", "London Net", "London", "Beth Carter", "44-20-555-0251", "9600");
const std::string kRowNode1 =
    row("1", "Thames Side", "London", "Colin Baker", "44-20-555-0252", "9600");

// Replaces the heading row's date by DATE after checking its form.
std::string maskDate(const std::string &out) {
    // The right border and line end after the time tie the match to the heading row. Seconds may
    // start with 6, which lets a leap second through.
    static const std::regex date(
        "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-3][0-9] [0-9]{4} "
        "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\xB3\n");
    std::smatch found;
    // A date of the wrong form leaves the text as it is, and the comparison with the expected
    // kDate then fails. Raw listings, which have no date, pass through unchanged, so check can use
    // this for both modes.
    if (!std::regex_search(out, found, date))
        return out;
    return found.prefix().str() + kDate + "\xB3\n" + found.suffix().str();
}

// Has no status or error text, since check expects 0 and an empty standard error of every case.
struct Case {
    const char *title;
    std::vector<std::string> arguments;
    std::string out;
};

class LumoTable : public ::testing::Test {
protected:
    void SetUp() override { dir.write("nodelist.001", nodelistText(kNodelist)); }
    void check(const Case &c) {
        SCOPED_TRACE(c.title);
        // The -f option is left to the cases, so that LumoRawFilters can run its raw listings
        // through the same check.
        std::vector<std::string> arguments = {"-q"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ProgramResult result = runProgram(LUMO_PATH, "lumo", arguments, dir.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(maskDate(result.out), (c.out));
        EXPECT_EQ(result.err, "");
    }
    TempDir dir;
};

// The same nodelist in raw mode: what -x leaves out and -tf/-tt change.
class LumoRawFilters : public LumoTable {};

TEST_F(LumoRawFilters, ExcludesByKindAndFlag) {
    const Case cases[] = {
        {"nothing excluded",
         {"2:250"},
         "\n" + kHost250 + kNode1 + kHub10 + kPvt11 + kDown12 + kNode13},
        {"down", {"-xd", "2:250"}, "\n" + kHost250 + kNode1 + kHub10 + kPvt11 + kNode13},
        {"hub", {"-xh", "2:250"}, "\n" + kHost250 + kNode1 + kPvt11 + kDown12 + kNode13},
        {"private", {"-xp", "2:250"}, "\n" + kHost250 + kNode1 + kHub10 + kDown12 + kNode13},
        {"mail only, any case", {"-xm", "2:250"}, "\n" + kHost250 + kNode1 + kHub10 + kDown12},
        {"all four", {"-xdhmp", "2:250"}, "\n" + kHost250 + kNode1},
        {"upper case letters", {"-xDHMP", "2:250"}, "\n" + kHost250 + kNode1},
        {"repeated -x add up",
         {"-x", "d", "-x", "h", "2:250"},
         "\n" + kHost250 + kNode1 + kPvt11 + kNode13},
        {"empty -x excludes nothing",
         {"-x", "", "3:5"},
         "\nHost,5,Single,Perth,Ian_Doyle,61-8-555-0005,9600\n"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST_F(LumoRawFilters, TranslatesRawLinesWhole) {
    // In raw mode the commas are translated too. The swap must happen in one pass: "Host," becomes
    // "H,sto", whereas replacing the commas first and then each o would give "H,st,".
    const Case cases[] = {
        {"underscore to blank on the line itself",
         {"-tf_", "-tt ", "-xdhmp", "2:250"},
         "\nHost,250,London Net,London,Beth Carter,44-20-555-0251,9600,CM,XA\n"
         ",1,Thames Side,London,Colin Baker,44-20-555-0252,9600,CM\n"},
        {"a swap in one pass, commas included",
         {"-tf,o", "-tto,", "-xdhmp", "2:250"},
         "\nH,sto250oL,nd,n_NetoL,nd,noBeth_Cartero44-20-555-0251o9600oCMoXA\no1oThames_SideoL,nd,"
         "noC,lin_Bakero44-20-555-0252o9600oCM\n"},
        // Translated first, Pvt would become Xvt and be listed.
        {"exclusion decided before translation",
         {"-tfP", "-ttX", "-xp", "2:250"},
         "\n" + kHost250 + kNode1 +
             "Hub,10,London_Hub,Camden_Town,Edgar_Xrice,44-20-555-0254,9600,XA\n" + kDown12 +
             kNode13},
    };
    for (const Case &c : cases)
        check(c);
}

TEST_F(LumoTable, DrawsTheTable) {
    // Underscores turn to blanks before the translation, so _ to # finds nothing to change, while
    // blank to _ gives Ian_Doyle. Only the fields are translated: header, padding and count row
    // keep their blanks. A net whose lines are all excluded still gets its frame.
    const Case cases[] = {
        {"every line a row",
         {"-f", "2:250"},
         header("2:250", "NODELIST.001") + kRowHost250 + kRowNode1 +
             row("10", "London Hub", "Camden ", "Edgar Price", "44-20-555-0254", "9600") +
             row("11", "Quiet", "Camden", "Fiona Grey", "-Unpublished-", "9600") +
             row("12", "Gone", "Camden", "Gus Hale", "44-20-555-0256", "9600") +
             row("13", "Mail Box", "Camden", "Hana Ito", "44-20-555-0257", "2400") + footer(6)},
        {"two systems, plural",
         {"-f", "-xdhmp", "2:250"},
         header("2:250", "NODELIST.001") + kRowHost250 + kRowNode1 + footer(2)},
        {"one system, singular",
         {"-f", "3:5"},
         header("3:5", "NODELIST.001") +
             row("5", "Single", "Perth", "Ian Doyle", "61-8-555-0005", "9600") + footer(1)},
        {"every line excluded: header, footer, count 0",
         {"-f", "-xmp", "3:7"},
         header("3:7", "NODELIST.001") + footer(0)},
        {"blank to underscore brings the underscores back",
         {"-f", "-tf ", "-tt_", "3:5"},
         header("3:5", "NODELIST.001") +
             row("5", "Single", "Perth", "Ian_Doyle", "61-8-555-0005", "9600") + footer(1)},
        {"translation in table mode works on the fields",
         {"-f", "-tf_", "-tt#", "3:5"},
         header("3:5", "NODELIST.001") +
             row("5", "Single", "Perth", "Ian Doyle", "61-8-555-0005", "9600") + footer(1)},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(LumoTableHeading, LongTextsPushTheRestOfTheRow) {
    TempDir dir;
    dir.write("averylongnodelistname.12345",
              nodelistText("Zone,65534\nHost,65535,Big,Town,Sysop,1,9600\n"));
    ProgramResult result = runProgram(
        LUMO_PATH, "lumo", {"-q", "-f", "-i", "averylongnodelistname", "65534:65535"}, dir.path());
    EXPECT_EQ(result.status, 0);
    // The 11 characters of the net are 3 over its 8, and the 27 of the file name 15 over its 12,
    // so the heading row runs 18 past the frame. Node 65535 widens the Node column to 5, and BBS
    // Name gives up one.
    Widths wide;
    wide.node = 5;
    EXPECT_EQ(maskDate(result.out),
              (header("65534:65535", "AVERYLONGNODELISTNAME.12345", wide) +
               row("65535", "Big", "Town", "Sysop", "1", "9600", wide) + footer(1, wide)));
}

// A net's first line of any length: its first 511 characters make the
// row, and the net is read twice alike.
TEST(LumoTableHeading, TakesAFirstLineLongerThanARead) {
    // The lengths cover one below the limit of 511, the limit itself, one above it and a line far
    // beyond it.
    for (std::size_t length : {510u, 511u, 512u, 2000u}) {
        SCOPED_TRACE(length);
        std::string first = "Host,5,Big,Town,Sysop,1,9600,";
        // The prefix has 29 characters and the F's land behind the baud field, so the expected
        // rows are the same for every length. Were the rest of a long line read as a line of its
        // own, the count would be 3.
        first += std::string(length - first.size(), 'F');
        TempDir dir;
        dir.write("nodelist.001", nodelistText("Zone,2\n" + first + "\n,1,One,Town,S,2,9600\n"));
        ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-f", "2:5"}, dir.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(maskDate(result.out), header("2:5", "NODELIST.001") +
                                            row("5", "Big", "Town", "Sysop", "1", "9600") +
                                            row("1", "One", "Town", "S", "2", "9600") + footer(2));
    }
}

// The end mark padded with further marks and line ends, as old transfers
// left a file, ends the text: no system is counted for it.
TEST(LumoTableHeading, CountsNoSystemForTheEndMarksPadding) {
    TempDir dir;
    dir.write("nodelist.001",
              nodelistText("Zone,2\nHost,5,Big,Town,Sysop,1,9600\n") + "\x1a\x1a\r\n\x1a\x1a");
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-f", "2:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(maskDate(result.out), header("2:5", "NODELIST.001") +
                                        row("5", "Big", "Town", "Sysop", "1", "9600") + footer(1));
}

TEST(LumoTableOutput, WritesTheTableToAFile) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText(kNodelist));
    ProgramResult result = runProgram(
        LUMO_PATH, "lumo", {"-q", "-f", "-o", "table.txt", "-xdhmp", "2:250"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(maskDate(dir.read("table.txt")),
              (header("2:250", "NODELIST.001") + kRowHost250 + kRowNode1 + footer(2)));
}

TEST(LumoTableOutput, WritesNoTableForAMissingNet) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText(kNodelist));
    // Nothing at all is drawn for a net that is not found, unlike a net with every line excluded,
    // which gets header and footer.
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-f", "2:999"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

} // namespace

namespace {

// The Node, Baud and Phone columns grow to the net's longest texts, up to
// 5, 6 and 20, and the BBS Name and Sysop Name columns give up the room;
// longer numbers are cut, phone numbers never within 20.
TEST(LumoTableWidths, FitTheLongestNumbersOfTheRowsWritten) {
    TempDir dir;
    // Among the plain lines the longest node is 12000, the longest baud 33600 and the longest
    // phone 15 characters. Wider texts stand on Pvt and Down lines only, so -xpd shows that
    // excluded lines do not widen a column.
    dir.write("nodelist.001",
              nodelistText(
                  "Zone,2\nHost,5020,Moscow_Net,Moscow,A_Host_Sysop_Of_21_Ch,7-495-555-0000,9600\n"
                  ",1200,A_Name_Of_Twenty_One_,Moscow,Ivan,375-152-252-563,33600\n"
                  ",12000,Five,Moscow,Pyotr,7-495-555-2000,9600\n"
                  "Pvt,123456,Six,Moscow,Hidden,-Unpublished-,1234567\n"
                  "Down,7,Seven,Moscow,Long_Phone,7-495-555-0007-1234,9600\n"
                  "Pvt,8,Eight,Moscow,Longest,1-234-567-8901-2345-6789,9600\n"));
    Widths fiveFive;
    fiveFive.node = 5;
    fiveFive.baud = 5;
    Widths widest;
    widest.node = 5; // the Pvt line's node is cut to 5
    widest.baud = 6;
    widest.phone = 20;
    const struct {
        const char *title;
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {"five and five, a phone of 15",
         {"-xpd", "2:5020"},
         header("2:5020", "NODELIST.001", fiveFive) +
             row("5020", "Moscow Net", "Moscow", "A Host Sysop Of 21 Ch", "7-495-555-0000", "9600",
                 fiveFive) +
             row("1200", "A Name Of Twenty One", "Moscow", "Ivan", "375-152-252-563", "33600",
                 fiveFive) +
             row("12000", "Five", "Moscow", "Pyotr", "7-495-555-2000", "9600", fiveFive) +
             footer(3, fiveFive)},
        {"every column at its widest",
         {"2:5020"},
         header("2:5020", "NODELIST.001", widest) +
             row("5020", "Moscow Net", "Moscow", "A Host Sysop Of 21 Ch", "7-495-555-0000", "9600",
                 widest) +
             row("1200", "A Name Of Twenty One", "Moscow", "Ivan", "375-152-252-563", "33600",
                 widest) +
             row("12000", "Five", "Moscow", "Pyotr", "7-495-555-2000", "9600", widest) +
             row("12345", "Six", "Moscow", "Hidden", "-Unpublished-", "123456", widest) +
             row("7", "Seven", "Moscow", "Long Phone", "7-495-555-0007-1234", "9600", widest) +
             row("8", "Eight", "Moscow", "Longest", "1-234-567-8901-2345-", "9600", widest) +
             footer(6, widest)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> arguments = {"-q", "-f"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ProgramResult result = runProgram(LUMO_PATH, "lumo", arguments, dir.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(maskDate(result.out), c.out);
    }
}

// A net of 12,000 systems: its count is centred, the row 79 columns wide.
TEST(LumoTableWidths, CentresACountOfFiveDigits) {
    std::string text = "Zone,2\nHost,5,Big\n";
    // The Host line counts as a system too, so 11999 nodes make 12000.
    for (int node = 1; node < 12000; ++node)
        text += "," + std::to_string(node) + ",N,L,S,P,9600\n";
    TempDir dir;
    dir.write("nodelist.001", nodelistText(text));
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-f", "2:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    // Searches from the end: the last \xC0 is the frame's lower left corner, the \xB3 before it
    // the right border of the count row, and the next one back its left border. The - 1 steps off
    // the border just found. The text taken runs up to the corner and so keeps the row's line end.
    std::size_t end = result.out.rfind("\xC0");
    std::size_t start = result.out.rfind("\xB3", result.out.rfind("\xB3", end) - 1);
    EXPECT_EQ(result.out.substr(start, end - start), countRow(12000));
    EXPECT_EQ(countRow(12000).size(), 80u); // 79 columns and the line end
}

// Under a UTF-8 locale the same table is drawn with UTF-8 box glyphs, on a
// pipe as on a terminal.
TEST(LumoTableWidths, DrawsUtf8GlyphsUnderAUtf8Locale) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText("Zone,3\nHost,5,Single,Perth,Ian,61-8,9600\n"));
    ProgramResult result =
        runProgram(LUMO_PATH, "lumo", {"-q", "-f", "3:5"}, dir.path(), nullptr, "C.UTF-8");
    std::string expected = header("3:5", "NODELIST.001") +
                           row("5", "Single", "Perth", "Ian", "61-8", "9600") + footer(1);
    std::string utf8 = withUtf8Glyphs(expected);
    // Everything but the date, which the heading row holds between "3:5" and
    // the next left tee.
    std::string out = result.out;
    // The masked and the real date are both 20 bytes, so the sizes match although the texts differ
    // there. maskDate is no help here, as its pattern ends with the single-byte border.
    EXPECT_EQ(out.size(), utf8.size());
    EXPECT_EQ(out.substr(0, out.find("3:5")), utf8.substr(0, utf8.find("3:5")));
    EXPECT_EQ(out.substr(out.find("\u251C", out.find("3:5"))),
              utf8.substr(utf8.find("\u251C", utf8.find("3:5"))));
    EXPECT_EQ(result.err, "");
    RunOptions options;
    options.locale = "C.UTF-8";
    options.errorOnTerminal = true;
    result = runProgramWith(LUMO_PATH, "lumo", {"-q", "-f", "3:5"}, dir.path(), options);
    // On a terminal the banner appears even with -q, but no status line follows it.
    EXPECT_EQ(result.err, withUtf8Glyphs(kLumoBanner));
}

} // namespace
