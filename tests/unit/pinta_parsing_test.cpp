// The node lookup's address parser, line record and country list.
#include <gtest/gtest.h>

#include <string>

#include "address_parser.h"
#include "country_list.h"
#include "node_detail.h"
#include "record_fields.h"
#include "temp_dir.h"

namespace {

// An address without a zone is taken to be in zone 1, and a point or domain does not change the
// three numbers: 270/17 gives 1, 270 and 17. The two longest cases stand right at the limits, 19
// characters before the "@" and 63 after it; RefusesEverythingElse has the same two with one
// character more.
TEST(Address, AcceptsNodeAddresses) {
    const struct {
        const char *argument;
        int32_t zone, net, node;
    } cases[] = {
        {"270/17", 1, 270, 17},
        {"2:270/17", 2, 270, 17},
        {"2:270/17.5", 2, 270, 17},
        {"2:270/17.x", 2, 270, 17},
        {"2:270/.5", 2, 270, 5},
        {"2:270/0", 2, 270, 0},
        {"270/0", 1, 270, 0},
        {"12345:32767/12345.6", 12345, 32767, 12345}, // 19 characters
        {"2:270/17@"
         "a-domain-of-63-characters-0123456789012345678901234567890123456",
         2, 270, 17}, // a domain of 63
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        // Declared anew for each case, so the parser cannot pass by leaving the numbers of the
        // case before.
        FtnAddress address;
        // The numbers mean something only once the address was accepted, so a refusal ends the
        // test here, and the cases after it are not run.
        ASSERT_TRUE(readNodeAddress(c.argument, &address));
        EXPECT_EQ(address.zone, c.zone);
        EXPECT_EQ(address.net, c.net);
        EXPECT_EQ(address.node, c.node);
    }
}

// Net and node must both be there and be made of digits alone: no sign, space or letter, and no
// separator twice or left at an end. A zone may be left out, but not its number when the ":" is
// written.
TEST(Address, RefusesEverythingElse) {
    const char *cases[] = {
        "2:270",
        "270",
        "2:270/",
        "2:270/17/5",
        "a:270/17",
        "2::270/17",
        "",
        ":::",
        ":270/17",
        "2:/17",
        "2:270//17",
        "2:2x0/17",
        "2:270/-1",
        "2:270/ 17",
        "12345:32767/12345.67", // 20 characters
        "2:270/17@"
        "a-domain-of-63-characters-0123456789012345678901234567890123456x", // a domain of 64
    };
    for (const char *argument : cases) {
        SCOPED_TRACE(argument);
        FtnAddress address;
        EXPECT_FALSE(readNodeAddress(argument, &address));
    }
    FtnAddress address;
    // A thousand digits have no "/" and go far past the 19 characters allowed, so the parser must
    // turn them down without storing them beyond its fields.
    EXPECT_FALSE(readNodeAddress(std::string(1000, '1').c_str(), &address));
}

// Separates three outcomes of what follows the node: a point number makes the address a point,
// point 0 or none leaves it a node, and anything else still gives the node but marks the point as
// unread. So 42.x is accepted as node 42 with unreadPoint set, and only a caller that looks at
// that flag can tell it from plain 42.
TEST(Address, ReadsThePointPart) {
    const struct {
        const char *argument;
        // Follows the point's value and not the "." in the text: 42.0 has one and is still
        // ADDRESS_NODE.
        AddressLevel level;
        int32_t node, point;
        // Set where there is text after the node's "." that is no single number: a letter, nothing
        // at all, or a second ".".
        bool unread;
        const char *domain;
    } cases[] = {
        {"2:4800/42.1", ADDRESS_POINT, 42, 1, false, ""},
        {"2:4800/42.0001", ADDRESS_POINT, 42, 1, false, ""},
        {"4800/42.7@fidonet", ADDRESS_POINT, 42, 7, false, "fidonet"},
        {"2:4800/42.0", ADDRESS_NODE, 42, 0, false, ""}, // the node itself
        {"2:4800/42", ADDRESS_NODE, 42, 0, false, ""},
        {"2:4800/.5", ADDRESS_NODE, 5, 0, false, ""}, // the "." opens the node
        {"2:4800/42.x", ADDRESS_NODE, 42, 0, true, ""},
        {"2:4800/42.", ADDRESS_NODE, 42, 0, true, ""},
        {"2:4800/42.1.2", ADDRESS_NODE, 42, 0, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        FtnAddress address;
        ASSERT_TRUE(readNodeAddress(c.argument, &address));
        EXPECT_EQ(address.level, c.level);
        EXPECT_EQ(address.node, c.node);
        EXPECT_EQ(address.point, c.point);
        EXPECT_EQ(address.unreadPoint, c.unread);
        // Compared as text, so an address without a domain must give an empty string; what an
        // earlier parse left there would show.
        EXPECT_STREQ(address.domain, c.domain);
    }
}

// One nodelist line and the seven texts it must split into. They are all strings, the numbers too,
// since the record keeps them as written: 017 stays 017.
struct DetailCase {
    const char *title;
    const char *line;
    const char *node, *name, *location, *sysop, *phone, *baud, *flags;
};

// The first field of a line, the keyword, is left out of the record, whether it is empty, Pvt, Hub
// or Down. Underscores become spaces in the name, location and sysop but stay in the flags, as in
// XA_1. The flags are everything after the sixth comma, commas included.
TEST(NodeDetail, SplitsLinesIntoTheRecord) {
    const DetailCase cases[] = {
        {"regular node", ",17,Some_BBS,Some_Town,Joe_Sysop,1-555-0117,9600,CM,XA_1\n", "17",
         "Some BBS", "Some Town", "Joe Sysop", "1-555-0117", "9600", "CM,XA_1"},
        {"keyword dropped", "Pvt,3,Quiet,Camden,Fiona_Grey,-Unpublished-,9600,MO\n", "3", "Quiet",
         "Camden", "Fiona Grey", "-Unpublished-", "9600", "MO"},
        {"leading zeros kept in the text", "Hub,017,H,T,S,P,2400\n", "017", "H", "T", "S", "P",
         "2400", ""},
        {"five digits whole", ",12345,N,L,S,P,33600,F\n", "12345", "N", "L", "S", "P", "33600",
         "F"},
        {"long fields whole",
         ",1,A_name_that_is_longer_than_thirty-nine_chars,A_location_of_20_chars,"
         "A_sysop_whose_name_is_longer_than_39_chars,+1-234-567-8901-23,9600\n",
         "1", "A name that is longer than thirty-nine chars", "A location of 20 chars",
         "A sysop whose name is longer than 39 chars", "+1-234-567-8901-23", "9600", ""},
        {"flags whole", ",1,N,L,S,P,9600,CM,XA,V34,V32B,V42B,IBN,ITN,INA:host.example,U\n", "1",
         "N", "L", "S", "P", "9600", "CM,XA,V34,V32B,V42B,IBN,ITN,INA:host.example,U"},
        {"short baud ending the line keeps no line end", ",1,N,L,S,P,96\n", "1", "N", "L", "S", "P",
         "96", ""},
        {"fewer fields", ",1,N,L\n", "1", "N", "L", "", "", "", ""},
        {"keyword alone", "Down\n", "", "", "", "", "", "", ""},
    };
    for (const DetailCase &c : cases) {
        SCOPED_TRACE(c.title);
        // The order here is that of the line itself after its keyword. Fields that a short line
        // lacks are expected as empty strings.
        expectFields(parseNodeDetail(c.line),
                     {c.node, c.name, c.location, c.sysop, c.phone, c.baud, c.flags});
    }
}

// The code is read as a signed decimal number after blanks, and the name runs to the next blank,
// so only an underscore can join two words. A line that does not start with a number gives code 0
// and no name, and a number too large for the code becomes INT32_MAX.
TEST(CountryList, ScansCodeAndOneWordName) {
    const struct {
        const char *line;
        int32_t code;
        const char *name;
    } cases[] = {
        {"44 United_Kingdom\n", 44, "United_Kingdom"},
        {"44 United Kingdom\n", 44, "United"},
        {"+44 Plus\n", 44, "Plus"},
        {"-7 Minus\n", -7, "Minus"},
        {"  49\tGermany extra words\n", 49, "Germany"},
        {"44United\n", 44, "United"},
        {"0 Unlisted\n", 0, "Unlisted"},
        {"44\n", 44, ""},
        {"\n", 0, ""},
        {"abc def\n", 0, ""},
        {"- 5 x\n", 0, ""},
        {"99999999999 Big\n", INT32_MAX, "Big"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // Not filled in by the test, so a line without a code or name shows whether the scan sets
        // both fields even then.
        CountryEntry entry;
        scanCountryLine(c.line, &entry);
        EXPECT_EQ(entry.code, c.code);
        EXPECT_STREQ(entry.name, c.name);
    }
    CountryEntry entry;
    scanCountryLine(("1 " + std::string(100, 'n')).c_str(), &entry);
    // Of 100 letters the first 79 are kept; a longer name is cut and the entry is still good.
    EXPECT_EQ(std::string(entry.name), std::string(79, 'n'));
}

// Looks up phones in lists written on the spot. The loaded list is held by the code under test and
// not by this class, so each lookup loads its own list first.
class CountryLookup : public ::testing::Test {
protected:
    // Writes the list to a file, loads it and gives the name found for the phone. A later call in
    // the same test has to see nothing of the list before: the empty list expects no entry
    // although others were loaded ahead of it.
    std::string countryOf(const std::string &list, const char *phone) {
        dir.write("country.lst", list);
        loadCountryList(dir.file("country.lst").c_str());
        CountryEntry *entry = findCountry(phone);
        // The mark for no entry differs from "", which is what an entry without a name gives. The
        // name is returned as a string of its own, so the next load cannot change it.
        return entry ? entry->name : "<none>";
    }
    TempDir dir;
};

// The code is the number that opens the phone, up to its first "-": 44-71-555-123 looks for 44. A
// phone such as -Unpublished- counts as code 0, so it finds nothing in the usual list but does
// find an entry whose code is 0, even one made from a line that had no code.
TEST_F(CountryLookup, FindsTheFirstEntryWithTheCode) {
    const std::string usual = "1 United_States\n44 United_Kingdom\n49 Germany\n";
    const struct {
        std::string list;
        const char *phone, *expected;
    } cases[] = {
        {usual, "44-71-555-123", "United_Kingdom"},
        {usual, "1-604-555-123", "United_States"},
        {usual, "-Unpublished-", "<none>"},
        {"44 First\n44 Second\n", "44-1", "First"},
        {"0 Unlisted\n", "-Unpublished-", "Unlisted"},
        {"not a code\n", "-Unpublished-", ""}, // a slot with code 0
        {"; only comments\n;44 UK\n", "44-1", "<none>"},
        {"", "44-1", "<none>"},
        {" ;44 Blank_First\n", "44-1", "<none>"}, // not a comment: code 0
        {"\r\n44 Crlf\r\n\x1a", "44-1", "Crlf"},
    };
    for (const auto &c : cases) {
        // Two cases may share a list or a phone, so both go into the message to tell them apart.
        SCOPED_TRACE(c.list + " " + c.phone);
        EXPECT_EQ(countryOf(c.list, c.phone), c.expected);
    }
}

TEST_F(CountryLookup, StopsAt256Entries) {
    std::string list;
    for (int i = 1; i <= 300; ++i) {
        list += "; comment " + std::to_string(i) + "\n";
        list += std::to_string(i) + " C" + std::to_string(i) + "\n";
    }
    EXPECT_EQ(countryOf(list, "256"), "C256");
    // Entries past the last slot are dropped without harm to those before, and the phone gets no
    // country instead of a wrong one.
    EXPECT_EQ(countryOf(list, "257"), "<none>");
}

TEST_F(CountryLookup, ReadsLongLinesInPiecesOf255) {
    // The second piece of the long line takes a slot of its own.
    std::string list = "1 " + std::string(253, 'x') + "7 Piece\n";
    // The digit 1, the blank and 253 letters are 255 characters, so the next piece starts right at
    // the 7 and is scanned as a line with code 7. With pieces one character longer the 7 would end
    // the long name and nothing would be found.
    EXPECT_EQ(countryOf(list, "7"), "Piece");
}

} // namespace
