// Where a net ends, for both programs alike: each row lists the net with
// lumo and looks a node of it up with pinta, so that a rule broken in one
// program only fails its row.
#include <gtest/gtest.h>

#include <string>

#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

const char kNodelist[] = "Zone,1,Zone_One\n"
                         "Host,10,Ten\n"
                         ";,17,Old\n"
                         ",1,One\n"
                         ";E a comment inside the net\n"
                         ",2,Two\n"
                         "Region,11,Region_Eleven\n"
                         ",17,In_The_Region\n"
                         "Host,12,Twelve\n"
                         ",3,Three\n"
                         "Zone,2,Zone_Two\n"
                         ",17,In_Zone_Two\n"
                         "Host,20,Twenty\n"
                         ",4,Last";

struct NetEnd {
    const char *title;
    const char *nodelist; // NULL: kNodelist, with CR LF and a final 0x1A
    const char *net;      // for lumo
    std::string listing;
    const char *node; // for pinta
    std::string report;
};

const NetEnd kRows[] = {
    {"a Region line ends the net; a numbered comment is never a node", nullptr, "1:10",
     "\nHost,10,Ten\n,1,One\n,2,Two\n", "1:10/17", "No entry found\n"},
    {"comment lines inside the net are passed over", nullptr, "1:10",
     "\nHost,10,Ten\n,1,One\n,2,Two\n", "1:10/2", nodeReport("1:10/2", "Two")},
    {"a Host line ends a region", nullptr, "1:11", "\nRegion,11,Region_Eleven\n,17,In_The_Region\n",
     "1:11/3", "No entry found\n"},
    {"a Zone line ends a net", nullptr, "1:12", "\nHost,12,Twelve\n,3,Three\n", "1:12/17",
     "No entry found\n"},
    {"the end of the file without a line end", nullptr, "2:20", "\nHost,20,Twenty\n,4,Last",
     "2:20/4", nodeReport("2:20/4", "Last")},
    {"the end of the file after a line end", "Zone,1\r\nHost,5,Five\r\n,6,Six\r\n\x1a", "1:5",
     "\nHost,5,Five\n,6,Six\n", "1:5/7", "No entry found\n"},
};

TEST(NetEnd, IsTheSameForBothPrograms) {
    for (const NetEnd &row : kRows) {
        SCOPED_TRACE(row.title);
        TempDir dir;
        dir.write("nodelist.001", row.nodelist ? row.nodelist : nodelistText(kNodelist));
        ProgramResult listed = runProgram(LUMO_PATH, "lumo", {"-q", row.net}, dir.path());
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, row.listing);
        ProgramResult looked = runProgram(PINTA_PATH, "pinta", {"-q", row.node}, dir.path());
        EXPECT_EQ(looked.status, 0);
        EXPECT_EQ(looked.out, row.report);
    }
}

} // namespace
