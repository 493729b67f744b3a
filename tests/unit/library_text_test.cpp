// The library's text operations.
#include <gtest/gtest.h>

#include <string>

#include "kelvra.h"
#include "text_scan.h"

namespace {

// Checks the library's text functions against tables of inputs and results. Those that change a
// text in place go through expectInPlace, which takes one TextCase at a time; those that return a
// number or a yes or no are called directly. The last tests cover the limits of number reading:
// the 32-bit range and the length of line that is read.
struct TextCase {
    std::string input;
    std::string expected;
};

// The operation must edit the buffer it is given and return that same pointer, not one to a copy
// or to a place inside it.
template <typename Operation> void expectInPlace(const TextCase &c, Operation operation) {
    SCOPED_TRACE(c.input);
    // The case is const and the operation writes, so it works on a copy.
    std::string text = c.input;
    char *result = operation(text.data());
    EXPECT_EQ(result, text.data());
    // Built from the pointer, so it ends at the first NUL. The string text keeps its old size when
    // REMOVEEXT shortens its contents.
    EXPECT_EQ(std::string(result), c.expected);
}

TEST(Library, UpperCasesAsciiLettersOnly) {
    const TextCase cases[] = {
        {"nodelist.123", "NODELIST.123"},
        {"", ""},
        {"MiXeD_case-09", "MIXED_CASE-09"},
        {"\xe4\xf6\xfc{}", "\xe4\xf6\xfc{}"},
    };
    for (const TextCase &c : cases)
        expectInPlace(c, STRTOUPPER);
}

TEST(Library, TellsAllDigitTexts) {
    // The empty text counts as all digits, while a sign, a blank or a line end does not.
    const struct {
        const char *text;
        int32_t expected;
    } cases[] = {
        {"", 1},   {"0042", 1}, {"7", 1},   {"-1", 0},   {"+1", 0},
        {" 1", 0}, {"1 ", 0},   {"12a", 0}, {"\xb9", 0}, {"1\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(STRISNUMERIC(c.text), c.expected);
    }
}

TEST(Library, ValidatesAddressesPartByPart) {
    EXPECT_EQ(VALIDADDRESS("", "", ""), 1);
    EXPECT_EQ(VALIDADDRESS("2", "270", "17"), 1);
    EXPECT_EQ(VALIDADDRESS("2", "270", "17x"), 0);
    EXPECT_EQ(VALIDADDRESS("a", "270", "17"), 0);
    EXPECT_EQ(VALIDADDRESS("2", "2:70", "17"), 0);
}

TEST(Library, CleansUnderscores) {
    const TextCase cases[] = {
        {"North_America_", "North America "},
        {"", ""},
        {"__", "  "},
        {"no-underscore", "no-underscore"},
    };
    for (const TextCase &c : cases)
        expectInPlace(c, CLEAN);
}

// Only the last dot of the file name itself is cut at, so "a.b.c" becomes "a.b". A dot in a
// directory name or at the start of the file name stays.
TEST(Library, RemovesTheExtension) {
    const TextCase cases[] = {
        {"nodelist.123", "nodelist"},
        {"a.b.c", "a.b"},
        {"nodelist.", "nodelist"},
        {"c:\\fido\\nodelist", "c:\\fido\\nodelist"},
        {"c:\\fido.dir\\nodelist", "c:\\fido.dir\\nodelist"},
        // A forward slash separates directories here as a backslash does.
        {"fido.dir/nodelist", "fido.dir/nodelist"},
        {"~/.fido/nodelist", "~/.fido/nodelist"},
        {"/home/sysop/nodelist.352", "/home/sysop/nodelist"},
        {".123", ".123"},
        {".", "."},
        {"", ""},
        {"c:nodelist.5", "c:nodelist"},
    };
    for (const TextCase &c : cases)
        expectInPlace(c, REMOVEEXT);
}

// Runs of commas count as one and leading commas are skipped: "Host,,,250,Name" gives 250, but in
// ",17,Some_Name,City" the second field is Some_Name, which gives 0. Numbers out of range are
// clamped.
TEST(Library, TakesTheNumberOfTheSecondField) {
    const struct {
        const char *line;
        int32_t expected;
    } cases[] = {
        {"Zone,2,Europe", 2},
        {"Host,,,250,Name", 250},
        {"Zone,-3", -3},
        {"Zone, 7,Name", 7},
        {"Zone,12abc", 12},
        {"Host", 0},
        {"Host,abc", 0},
        {",17,Some_Name,City", 0},
        {"Host,0270,Name\n", 270},
        {"Zone,+5", 5},
        {"Zone,99999999999", INT32_MAX},
        {"Zone,-99999999999", INT32_MIN},
        {"Zone,2147483647", INT32_MAX},
        {"Zone,-2147483648", INT32_MIN},
        {"", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(GETNUMBER(c.line), c.expected);
    }
}

// Whether a number was clamped: binkd's node lines must not join two
// systems whose numbers were clamped alike.
TEST(Library, TellsANumberPastThe32BitRange) {
    // 4294967297 would wrap to 1 in 32 bits, so it catches a check made after the overflow.
    // Leading zeros do not count towards the size.
    const struct {
        const char *text;
        bool fits;
    } cases[] = {
        {"2147483647", true},
        {"2147483648", false},
        {"-2147483648", true},
        {"-2147483649", false},
        {"21474836470", false},
        {"4294967297", false},
        {"0002147483647", true},
        {" +5x", true},
        {"", true},
        {"99999999999999999999", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as true so that leadingDecimal must clear it for a number that fits.
        bool clamped = true;
        leadingDecimal(c.text, &clamped);
        EXPECT_EQ(!clamped, c.fits);
    }
}

TEST(Library, ReadsAtMost511CharactersForTheNumber) {
    std::string line = "Zone," + std::string(506, '1') + "9"; // 512 characters
    EXPECT_EQ(GETNUMBER(line.c_str()), INT32_MAX);
    // The 511 letters use up all that is read, so the comma and the 5 are never seen.
    std::string cut = std::string(511, 'x') + ",5";
    EXPECT_EQ(GETNUMBER(cut.c_str()), 0);
    // Here the line has 510 characters, and the second field is still within reach.
    std::string kept = std::string(508, 'x') + ",5";
    EXPECT_EQ(GETNUMBER(kept.c_str()), 5);
}

} // namespace
