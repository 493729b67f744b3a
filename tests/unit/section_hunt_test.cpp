// The forward hunt for a Zone line and a Host line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kelvra.h"
#include "section_hunt.h"
#include "temp_dir.h"

namespace {

// The lines stand in the order a forward hunt meets them. Zone 1 holds Host 10, a Region line, a
// lower-case host and a Host number written with a leading zero; Host 40 belongs to zone 2 and
// Host 50 to zone 12345. Several tests depend on this order, and the last one on the missing final
// line end.
const char kNodelist[] = ";A header\r\n"
                         "Zone,1,First\r\n"
                         "Host,10,Ten\r\n"
                         ",1,Node\r\n"
                         "; comment\r\n"
                         "Region,20,Region_Twenty\r\n"
                         "host,30,lower_case\r\n"
                         "Host,030,Thirty\r\n"
                         "Zone,2,Second\r\n"
                         "Host,40,Forty\r\n"
                         "Zone,12345,Big\r\n"
                         "Host,50,Last";

// Each test gets the list opened afresh, and every hunt goes on from where the one before it
// stopped, so the order of calls inside a test matters. Standard error goes to a temporary file
// meanwhile, and status() reads back what landed there.
class SectionHunt : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("nodelist", kNodelist);
        ASSERT_EQ(openTextInput(&input, dir.file("nodelist").c_str()), TEXT_OPENED);
        captured = std::tmpfile();
        saved = stderr;
        stderr = captured;
        NOISYMODE = 0;
    }
    void TearDown() override {
        // stderr must point at the real stream again before the temporary file is closed, or later
        // messages would go to a closed stream.
        stderr = saved;
        std::fclose(captured);
        closeTextInput(&input);
        NOISYMODE = 1;
    }
    std::string nextLine() {
        char line[512];
        return readTextLine(&input, line, sizeof line) ? line : "<none>";
    }
    int hunt(const char *keyword, int32_t number, const char *stopKeyword,
             const char *alternative = nullptr) {
        std::size_t length = 0;
        int found = huntSection({keyword, alternative, number, stopKeyword}, &input, &length);
        if (found) {
            // A found line is left in BUF with its line end, which counts in the length: 13 for
            // "Zone,1,First\n".
            EXPECT_EQ(length, std::strlen(BUF));
        }
        return found;
    }
    std::string status() {
        std::fflush(captured);
        std::rewind(captured);
        std::string text;
        for (int c; (c = std::fgetc(captured)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
    TempDir dir;
    static TextInput input;
    FILE *captured = nullptr;
    FILE *saved = nullptr;
};

TextInput SectionHunt::input;

TEST_F(SectionHunt, FindsTheZoneThenTheNet) {
    ASSERT_EQ(hunt("Zone", 1, nullptr), 1);
    EXPECT_EQ(std::string(BUF), "Zone,1,First\n");
    ASSERT_EQ(hunt("Host", 10, "Zone"), 1);
    EXPECT_EQ(std::string(BUF), "Host,10,Ten\n");
    EXPECT_EQ(nextLine(), ",1,Node\n");
    EXPECT_EQ(status(), "");
}

TEST_F(SectionHunt, PassesCommentsRegionsAndOtherCase) {
    ASSERT_EQ(hunt("Zone", 1, nullptr), 1);
    // "host,30" comes first but differs in case, so it is passed over; 030 is compared as a number
    // and equals 30.
    EXPECT_EQ(hunt("Host", 30, "Zone"), 1); // written 030
    EXPECT_EQ(std::string(BUF), "Host,030,Thirty\n");
}

TEST_F(SectionHunt, StopsAtTheNextZoneAndConsumesIt) {
    ASSERT_EQ(hunt("Zone", 1, nullptr), 1);
    // The hunt ends at "Zone,2,Second" and uses that line up, so Host 40 is the next line to read.
    EXPECT_EQ(hunt("Host", 40, "Zone"), 0);
    EXPECT_EQ(nextLine(), "Host,40,Forty\n");
}

TEST_F(SectionHunt, ARegionNumberIsNoHost) {
    ASSERT_EQ(hunt("Zone", 1, nullptr), 1);
    // "Region,20" lies within zone 1 and has the right number, but without an alternative keyword
    // only Host counts.
    EXPECT_EQ(hunt("Host", 20, "Zone"), 0);
}

TEST_F(SectionHunt, TakesTheAlternativeKeywordToo) {
    ASSERT_EQ(hunt("Zone", 1, nullptr), 1);
    ASSERT_EQ(hunt("Host", 20, "Zone", "Region"), 1);
    EXPECT_EQ(std::string(BUF), "Region,20,Region_Twenty\n");
}

TEST_F(SectionHunt, FindsALastLineWithoutLineEnd) {
    ASSERT_EQ(hunt("Zone", 12345, nullptr), 1);
    ASSERT_EQ(hunt("Host", 50, "Zone"), 1);
    EXPECT_EQ(std::string(BUF), "Host,50,Last");
}

TEST_F(SectionHunt, NeverLooksBack) {
    ASSERT_EQ(hunt("Zone", 2, nullptr), 1);
    // With no stop keyword the hunt runs to the end of the text. On its way "Zone,12345" must not
    // pass for zone 1, although its digits begin with 1.
    EXPECT_EQ(hunt("Zone", 1, nullptr), 0);
    EXPECT_EQ(nextLine(), "<none>");
}

// The status display is for a terminal: standard error elsewhere gets none
// of it, in noisy mode too (the end-to-end runs on a terminal show it).
TEST_F(SectionHunt, WritesNoStatusWhereNoTerminalShowsIt) {
    NOISYMODE = 1;
    ASSERT_EQ(hunt("Zone", 2, nullptr), 1);
    EXPECT_EQ(hunt("Host", 99, "Zone"), 0);
    EXPECT_EQ(status(), "");
}

TEST_F(SectionHunt, EndsNotFoundAtTheEnd) {
    EXPECT_EQ(hunt("Zone", 7, nullptr), 0);
    EXPECT_EQ(nextLine(), "<none>");
}

} // namespace
