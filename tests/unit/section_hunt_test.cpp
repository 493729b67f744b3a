// The forward hunt for a Zone line and a Host line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kelvra.h"
#include "section_hunt.h"
#include "temp_dir.h"

namespace {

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

class SectionHunt : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("nodelist", kNodelist);
        ASSERT_TRUE(openTextInput(&input, dir.file("nodelist").c_str()));
        captured = std::tmpfile();
        saved = stderr;
        stderr = captured;
        NOISYMODE = 0;
    }
    void TearDown() override {
        stderr = saved;
        std::fclose(captured);
        closeTextInput(&input);
        NOISYMODE = 1;
    }
    std::string nextLine() {
        char line[512];
        return readTextLine(&input, line, sizeof line) ? line : "<none>";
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
    ASSERT_EQ(huntSection("Zone", 1, &input, nullptr), 1);
    EXPECT_EQ(std::string(BUF), "Zone,1,First\n");
    ASSERT_EQ(huntSection("Host", 10, &input, "Zone"), 1);
    EXPECT_EQ(std::string(BUF), "Host,10,Ten\n");
    EXPECT_EQ(nextLine(), ",1,Node\n");
    EXPECT_EQ(status(), "");
}

TEST_F(SectionHunt, PassesCommentsRegionsAndOtherCase) {
    ASSERT_EQ(huntSection("Zone", 1, &input, nullptr), 1);
    EXPECT_EQ(huntSection("Host", 30, &input, "Zone"), 1); // written 030
    EXPECT_EQ(std::string(BUF), "Host,030,Thirty\n");
}

TEST_F(SectionHunt, StopsAtTheNextZoneAndConsumesIt) {
    ASSERT_EQ(huntSection("Zone", 1, &input, nullptr), 1);
    EXPECT_EQ(huntSection("Host", 40, &input, "Zone"), 0);
    EXPECT_EQ(nextLine(), "Host,40,Forty\n");
}

TEST_F(SectionHunt, ARegionNumberIsNoNet) {
    ASSERT_EQ(huntSection("Zone", 1, &input, nullptr), 1);
    EXPECT_EQ(huntSection("Host", 20, &input, "Zone"), 0);
}

TEST_F(SectionHunt, FindsALastLineWithoutLineEnd) {
    ASSERT_EQ(huntSection("Zone", 12345, &input, nullptr), 1);
    ASSERT_EQ(huntSection("Host", 50, &input, "Zone"), 1);
    EXPECT_EQ(std::string(BUF), "Host,50,Last");
}

TEST_F(SectionHunt, NeverLooksBack) {
    ASSERT_EQ(huntSection("Zone", 2, &input, nullptr), 1);
    EXPECT_EQ(huntSection("Zone", 1, &input, nullptr), 0);
    EXPECT_EQ(nextLine(), "<none>");
}

TEST_F(SectionHunt, ShowsItsProgressWhenNoisy) {
    NOISYMODE = 1;
    ASSERT_EQ(huntSection("Zone", 2, &input, nullptr), 1);
    EXPECT_EQ(huntSection("Host", 99, &input, "Zone"), 0);
    EXPECT_EQ(status(), "  Hunting for Zone 2: Fnd!  Hunting for Host 99: NtFnd");
}

TEST_F(SectionHunt, EndsNotFoundAtTheEnd) {
    NOISYMODE = 1;
    EXPECT_EQ(huntSection("Zone", 7, &input, nullptr), 0);
    EXPECT_EQ(status(), "  Hunting for Zone 7: NtFnd");
    EXPECT_EQ(nextLine(), "<none>");
}

} // namespace
