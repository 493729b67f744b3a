// The net lister's line record, its exclusions and its translation.
#include <gtest/gtest.h>

#include <string>

#include "exclusion.h"
#include "list_settings.h"
#include "node_line.h"
#include "record_fields.h"
#include "translation.h"

namespace {

// The fields stand in the order in which expectFields takes them.
struct LineCase {
    const char *title;
    std::string line;
    NodeKind kind;
    const char *node, *name, *location, *sysop, *phone, *baud, *flags;
};

// Runs of commas count as one separator up to the flags, which are kept as written. Underscores
// become blanks in the other fields but stay in the flags. A first field that isn't all digits is
// taken as the keyword: in ",1_2,N,L,S,P,9600" that is "1_2", so "N" becomes the node and every
// later field moves up by one.
TEST(NodeLine, SplitsLinesIntoTheRecord) {
    const LineCase cases[] = {
        {"regular node", ",17,Some_BBS,Town,Joe_Sysop,1-555-0117,9600,CM,XA\n", NODE_OTHER, "17",
         "Some BBS", "Town", "Joe Sysop", "1-555-0117", "9600", "CM,XA"},
        {"host line keeps the net number", "Host,270,Net_BBS,City,Host_Op,49-1,9600,CM\n",
         NODE_HOST, "270", "Net BBS", "City", "Host Op", "49-1", "9600", "CM"},
        {"Hub", "Hub,5,H,T,S,P,2400,XA\n", NODE_HUB, "5", "H", "T", "S", "P", "2400", "XA"},
        {"HUB", "HUB,5,H,T,S,P,2400\n", NODE_HUB, "5", "H", "T", "S", "P", "2400", ""},
        {"hub", "hub,5,H,T,S,P,2400\n", NODE_HUB, "5", "H", "T", "S", "P", "2400", ""},
        {"Down", "Down,6,D,T,S,P,9600\n", NODE_DOWN, "6", "D", "T", "S", "P", "9600", ""},
        {"Pvt", "pVT,7,P,T,S,-Unpublished-,9600,MO\n", NODE_PRIVATE, "7", "P", "T", "S",
         "-Unpublished-", "9600", "MO"},
        {"Hold", "hold,8,H,T,S,P,9600\n", NODE_HOLD, "8", "H", "T", "S", "P", "9600", ""},
        {"Zone by the line's first characters", "Zone,2,Z,T,S,P,9600\n", NODE_ZONE, "2", "Z", "T",
         "S", "P", "9600", ""},
        {"a zone keyword in another case is none", "ZONE,2,Z\n", NODE_OTHER, "2", "Z", "", "", "",
         "", ""},
        {"Region", "Region,24,R\n", NODE_REGION, "24", "R", "", "", "", "", ""},
        {"any other keyword", "Bogus,8,B\n", NODE_OTHER, "8", "B", "", "", "", "", ""},
        {"capacities cut long fields",
         ",12345,A_name_of_more_than_21_chars,Location9,"
         "A_sysop_name_of_many_chars,1-234-567-8901-234-5678,14400,F\n",
         NODE_OTHER, "12345", "A name of more than 2", "Locatio", "A sysop name of many ",
         "1-234-567-8901-234-5", "14400", "F"}, // phone as wide as its widest column
        {"node and baud cut to the widest columns", ",123456,N,L,S,P,1234567,F\n", NODE_OTHER,
         "12345", "N", "L", "S", "P", "123456", "F"},
        {"a run of commas counts as one", ",1,,Name,,,Town,Sysop,Phone,300\n", NODE_OTHER, "1",
         "Name", "Town", "Sysop", "Phone", "300", ""},
        {"underscores in node and baud too", "Hub,1_2,N,L,S,P,9_6,A_B\n", NODE_HUB, "1 2", "N", "L",
         "S", "P", "9 6", "A_B"},
        {"flags keep commas, runs and all", ",1,N,L,S,P,9600,,XA,,V34,\n", NODE_OTHER, "1", "N",
         "L", "S", "P", "9600", ",XA,,V34,"},
        {"flags cut to 29", ",1,N,L,S,P,9600,CM,XA,V34,V32B,V42B,IBN,ITN,MO,U\n", NODE_OTHER, "1",
         "N", "L", "S", "P", "9600", "CM,XA,V34,V32B,V42B,IBN,ITN,M"},
        {"baud ending the line keeps no line end", ",1,N,L,S,P,96\n", NODE_OTHER, "1", "N", "L",
         "S", "P", "96", ""},
        {"fewer fields leave the rest empty", ",3,Name,Town\n", NODE_OTHER, "3", "Name", "Town", "",
         "", "", ""},
        {"a number with an underscore is a keyword", ",1_2,N,L,S,P,9600\n", NODE_OTHER, "N", "L",
         "S", "P", "9600", "", ""},
        {"number alone", ",17\n", NODE_OTHER, "17", "", "", "", "", "", ""},
        {"keyword alone", "Hub\n", NODE_HUB, "", "", "", "", "", "", ""},
        {"blank line", "\n", NODE_OTHER, "", "", "", "", "", "", ""},
        {"empty line", "", NODE_OTHER, "", "", "", "", "", "", ""},
        {"no line end at all", ",9,N,L,S,P,1200,XX", NODE_OTHER, "9", "N", "L", "S", "P", "1200",
         "XX"},
        {"lone CR stays", ",9,N,L,S,P,1200,XX\r\n", NODE_OTHER, "9", "N", "L", "S", "P", "1200",
         "XX\r"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.title);
        // Compared after the call, to show that the parser leaves the caller's line as it was.
        const std::string before = c.line;
        // The caller hands over no record of its own, so the fields are read here before another
        // line is parsed.
        const NodeLine &r = parseNodeLine(c.line.c_str());
        EXPECT_EQ(c.line, before);
        EXPECT_EQ(r.kind, c.kind);
        expectFields(r, {c.node, c.name, c.location, c.sysop, c.phone, c.baud, c.flags});
    }
}

TEST(NodeLine, SplitsOnlyTheFirst255Characters) {
    // 16 characters come before the flags, so 239 of the 300 are left within the first 255, still
    // far more than the 29 that the record keeps.
    std::string line = ",1,N,L,S,P,9600," + std::string(300, 'F') + "\n";
    EXPECT_STREQ(parseNodeLine(line.c_str()).flags, std::string(29, 'F').c_str());
    // The comma, the 250 digits and the next comma take 252 characters, which leaves three for the
    // name. The node is then cut to its own width of five.
    std::string late = "," + std::string(250, '1') + ",Name_Past_255\n";
    const NodeLine &r = parseNodeLine(late.c_str());
    EXPECT_STREQ(r.node, "11111");
    EXPECT_STREQ(r.name, "Nam");                           // cut with the line at 255 characters
    // All 254 commas are one separator, so the "7" is the first field and, as the last character
    // read, the only one.
    std::string edge = std::string(254, ',') + "7,Name\n"; // "7" is character 255
    EXPECT_STREQ(parseNodeLine(edge.c_str()).node, "7");
}

// The flag must stand whole between commas, in either letter case. In the last case the first 29
// characters end right after "INA:bbs.example.org", so a search in the shortened flags of the
// record would miss MO; it needs the full text.
TEST(NodeLine, FindsTheMailOnlyFlag) {
    const struct {
        const char *flags;
        bool expected;
    } cases[] = {
        {"CM,XA,MO", true},
        {"mo", true},
        {"Mo,XA", true},
        {"", false},
        {",,,", false},
        {"MOX", false},
        {"XMO", false},
        {"M", false},
        {"IBN:24554,INA:bbs.example.org,CM,XA,V34,V32B,V42B,MO", true}, // far into the flags
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(hasMailOnlyFlag(c.flags), c.expected);
    }
}

// The switches are in the global listSettings, so each test begins with the defaults and leaves
// them behind for the tests after it.
class Exclusion : public ::testing::Test {
protected:
    void SetUp() override { listSettings = ListSettings{}; }
    void TearDown() override { listSettings = ListSettings{}; }
};

// The return is 0 if every letter is known, otherwise 1. A call only adds switches and clears
// none, so the letters of several calls add up.
TEST_F(Exclusion, ParsesTheLetters) {
    EXPECT_EQ(parseExcludeSpec("DHMP"), 0);
    EXPECT_TRUE(listSettings.excludeDown && listSettings.excludeHub &&
                listSettings.excludeMailOnly && listSettings.excludePrivate);
    // Needed because the empty text in the next call would leave the four switches set.
    listSettings = ListSettings{};
    EXPECT_EQ(parseExcludeSpec(""), 0);
    EXPECT_FALSE(listSettings.excludeDown || listSettings.excludeHub ||
                 listSettings.excludeMailOnly || listSettings.excludePrivate);
    EXPECT_EQ(parseExcludeSpec("dz"), 1);
    EXPECT_TRUE(listSettings.excludeDown); // set before the bad letter
    // "d" is still set from the refused call above, so both switches are on after this.
    EXPECT_EQ(parseExcludeSpec("h"), 0);
    EXPECT_TRUE(listSettings.excludeDown && listSettings.excludeHub);
}

// The mail-only switch goes by the MO flag and not by the keyword, so it also leaves out a Pvt
// line that has the flag. The hub switch must not take Hold for Hub, and a host line stays in
// under all four switches.
TEST_F(Exclusion, LeavesOutWhatTheSwitchesName) {
    const struct {
        const char *spec;
        const char *line;
        int expected;
    } cases[] = {
        {"p", "Pvt,1,N,L,S,P,9600\n", 1},
        {"d", "Pvt,1,N,L,S,P,9600\n", 0},
        {"d", "Down,1,N,L,S,P,9600\n", 1},
        {"h", "Hub,1,N,L,S,P,9600\n", 1},
        {"m", ",1,N,L,S,P,9600,CM,MO\n", 1},
        {"m", "Pvt,1,N,L,S,P,9600,MO\n", 1},
        {"dhp", ",1,N,L,S,P,9600,MO\n", 0},
        {"dhmp", "Host,1,N,L,S,P,9600,CM\n", 0},
        {"", "Down,1,N,L,S,P,9600,MO\n", 0},
        {"h", "Hold,1,N,L,S,P,9600\n", 0},
        {"m", ",1,N,L,S,P,9600,IBN:24554,INA:bbs.example.org,CM,XA,V34,V32B,MO\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " " + c.line);
        // Without this the switches of the earlier cases would still be set and leave out lines
        // that the case expects to stay.
        listSettings = ListSettings{};
        ASSERT_EQ(parseExcludeSpec(c.spec), 0);
        NodelistEntry entry;
        // Exclusion works on the split entry and not on the record of parseNodeLine. The last case
        // depends on this, as its MO lies beyond the 29 characters of flags that the record would
        // keep.
        splitEntry(c.line, &entry);
        EXPECT_EQ(isExcluded(entry), c.expected);
    }
}

// Each character is replaced at most once. "abba" with "ab" to "ba" becomes "baab"; replacing
// every "a" and then every "b" would give "aaaa". If a character occurs twice in the first set,
// its first place counts, so each "a" of "banana" becomes "x".
TEST(Translation, ReplacesInOnePass) {
    const struct {
        const char *text, *from, *to, *expected;
    } cases[] = {
        {"abba", "ab", "ba", "baab"}, {"banana", "aa", "xy", "bxnxnx"},
        {"a_b c", "_", " ", "a b c"}, {"abc", "", "", "abc"},
        {"", "a", "b", ""},           {"\x84\x94", "\x84\x94", "ao", "ao"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(translateChars(text.data(), c.from, c.to), text.data());
        EXPECT_EQ(text, c.expected);
    }
}

TEST(Translation, TranslatesEveryTextField) {
    // This test doesn't use the Exclusion fixture, so it has to reset the global settings itself,
    // here and at its end.
    listSettings = ListSettings{};
    // Turns a blank into "_" and "1" into "9". The table must be built before translateNodeLine is
    // called, which gets only the record.
    buildTranslation(listSettings.translation, " 1", "_9");
    // Parsing has already made "A_B" into "A B", so the translation works on blanks and brings the
    // underscore back. The flags kept theirs, and only their digit changes.
    NodeLine &r = parseNodeLine(",1,A_B,C_D,E_F,1-2,1200,X_1\n");
    translateNodeLine(r);
    EXPECT_STREQ(r.node, "9");
    EXPECT_STREQ(r.name, "A_B");
    EXPECT_STREQ(r.location, "C_D");
    EXPECT_STREQ(r.sysop, "E_F");
    EXPECT_STREQ(r.phone, "9-2");
    EXPECT_STREQ(r.baud, "9200");
    EXPECT_STREQ(r.flags, "X_9");
    listSettings = ListSettings{};
}

} // namespace
