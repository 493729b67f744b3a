// What the programs write beside their results: on a terminal the banner
// box and the status display, with every failure on a line of its own and
// the line ended as the program ends; anywhere else the failures alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

const char kNodelist[] = "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
                         "Region,24,Germany,Berlin,Reg_Sysop,49-30-555-0240,9600\n"
                         "Host,240,Berlin_Net,Berlin,Host_Sysop,49-30-555-0241,9600,CM\n"
                         "Hub,1,Spree_Hub,Berlin,Hub_Sysop,49-30-555-0242,9600,CM\n"
                         "Pvt,2,Quiet,Berlin,Pvt_Sysop,-Unpublished-,9600\n"
                         "Hold,3,Held,Berlin,Hold_Sysop,49-30-555-0243,9600\n"
                         "Down,4,Gone,Berlin,Down_Sysop,49-30-555-0244,9600\n"
                         ",5,Plain,Berlin,Node_Sysop,49-30-555-0245,9600,"
                         "IBN:24554,INA:bbs.example.de,CM,XA,V34,V32B,V42B,MO\n"
                         ",6,Other,Berlin,Node_Sysop,49-30-555-0246,9600,CM\n";

class Display : public ::testing::Test {
protected:
    void SetUp() override { dir.write("nodelist.352", nodelistText(kNodelist)); }
    TempDir dir;
};

// Every entry but an ordinary node's report says what it is.
TEST_F(Display, TheReportGivesTheEntrysStatus) {
    const struct {
        const char *node, *kind, *name, *sysop, *phone, *location;
    } cases[] = {
        {"2:2/0", "Zone", "Europe", "Zone Sysop", "32-2-555-0200", "Brussels"},
        {"2:24/0", "Region", "Germany", "Reg Sysop", "49-30-555-0240", "Berlin"},
        {"2:240/0", "Host", "Berlin Net", "Host Sysop", "49-30-555-0241", "Berlin"},
        {"2:240/1", "Hub", "Spree Hub", "Hub Sysop", "49-30-555-0242", "Berlin"},
        {"2:240/2", "Pvt", "Quiet", "Pvt Sysop", "-Unpublished-", "Berlin"},
        {"2:240/3", "Hold", "Held", "Hold Sysop", "49-30-555-0243", "Berlin"},
        {"2:240/4", "Down", "Gone", "Down Sysop", "49-30-555-0244", "Berlin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ProgramResult result = runProgram(PINTA_PATH, "pinta", {"-q", c.node}, dir.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(
            result.out,
            withStatus(nodeReport(c.node, c.name, c.sysop, c.phone, c.location, "9600",
                                  std::string(c.kind) == "Zone" || std::string(c.kind) == "Host" ||
                                          std::string(c.kind) == "Hub"
                                      ? "CM"
                                      : ""),
                       c.kind));
    }
    ProgramResult plain = runProgram(PINTA_PATH, "pinta", {"-q", "2:240/6"}, dir.path());
    EXPECT_EQ(plain.out, nodeReport("2:240/6", "Other", "Node Sysop", "49-30-555-0246", "Berlin",
                                    "9600", "CM"));
}

TEST_F(Display, LeavesOutAMailOnlySystemWhereverItsFlagStands) {
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-xm", "2:240"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find(",5,Plain"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(",6,Other"), std::string::npos) << result.out;
}

TEST_F(Display, ShowsTheBannerAndTheStatusOnATerminalOnly) {
    ProgramResult piped = runProgram(LUMO_PATH, "lumo", {"2:240"}, dir.path());
    EXPECT_EQ(piped.err, "");
    ProgramResult shown = runOnTerminal(LUMO_PATH, "lumo", {"2:240"}, dir.path());
    EXPECT_EQ(shown.out, piped.out);
    EXPECT_EQ(shown.err,
              kLumoBanner + statusLine("NODELIST.352", "2", "Fnd!", "240", "Fnd!") + "\n");
    ProgramResult quiet = runOnTerminal(LUMO_PATH, "lumo", {"-q", "2:240"}, dir.path());
    EXPECT_EQ(quiet.err, kLumoBanner);
}

// A failure while the status line is open begins a line of its own, where
// reading reaches it (the list's end, for a packed list's length); the
// status line goes on after it and is ended as the program ends.
TEST(DisplayFailures, StandOnLinesOfTheirOwn) {
    TempDir dir;
    const std::string text = nodelistText("Zone,1\nHost,5,Net\n");
    TempDir work;
    writePacked(Packing::Gzip, work.file("made.gz"), "NODELIST.001", text);
    std::string bytes = work.read("made.gz");
    bytes[bytes.size() - 4] = static_cast<char>(bytes[bytes.size() - 4] ^ 1); // its length
    dir.write("nodelist.gz", bytes);
    dir.write("nodelist.400", ""); // passed over
    const std::string failure = "nodelist.gz: gzip bad length: " + std::to_string(text.size()) +
                                " should be " + std::to_string(text.size() ^ 1) + "\n";
    ProgramResult piped = runProgram(LUMO_PATH, "lumo", {"1:7"}, dir.path());
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "nodelist.400: empty file (passed over)\n" + failure);
    ProgramResult shown = runOnTerminal(LUMO_PATH, "lumo", {"1:7"}, dir.path());
    EXPECT_EQ(shown.status, 2);
    EXPECT_EQ(shown.err,
              kLumoBanner + "nodelist.400: empty file (passed over)\n" +
                  " >>> NODELIST.001 <<<  Hunting for Zone 1: Fnd!  Hunting for Host 7: \n" +
                  failure + "NtFnd\n");
}

TEST(DisplayFailures, AClosedStandardOutputIsReported) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText("Zone,1\nHost,5,Net\n,1,One\n"));
    RunOptions closed;
    closed.outputClosed = true;
    for (const auto &run : {std::vector<std::string>{LUMO_PATH, "lumo", "1:5"},
                            std::vector<std::string>{PINTA_PATH, "pinta", "1:5/1"}}) {
        SCOPED_TRACE(run[1]);
        ProgramResult result = runProgramWith(run[0], run[1], {"-q", run[2]}, dir.path(), closed);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.err, "standard output: Bad file descriptor\n");
    }
}

// The lengths of the writes a run made to descriptor, from its call log.
std::vector<std::size_t> writesTo(const TempDir &dir, int descriptor) {
    std::istringstream log(dir.read("calls.log"));
    std::vector<std::size_t> lengths;
    std::string call;
    int to;
    std::size_t length;
    while (log >> call >> to >> length) {
        if (call == "write" && to == descriptor)
            lengths.push_back(length);
    }
    return lengths;
}

// The lengths of text's lines, each with its line end.
std::vector<std::size_t> lineLengths(const std::string &text) {
    std::vector<std::size_t> lengths;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size() - 1;
        lengths.push_back(end + 1 - start);
    }
    return lengths;
}

// On a terminal the results appear as they are found: each line goes out
// in a write of its own, as every Unix tool writes to a terminal, not when
// the run ends.
TEST_F(Display, ResultsOnATerminalArriveLineByLine) {
    const struct {
        const char *title;
        const char *program, *name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a search", PINTA_PATH, "pinta", {"-q", "-n", "sysop"}},
        {"a search as JSON", PINTA_PATH, "pinta", {"-q", "-j", "-n", "sysop"}},
        {"a net's lines", LUMO_PATH, "lumo", {"-q", "2:240"}},
        {"a net as JSON", LUMO_PATH, "lumo", {"-q", "-j", "2:240"}},
        {"a net as a table", LUMO_PATH, "lumo", {"-q", "-f", "2:240"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramResult piped = runProgram(c.program, c.name, c.arguments, dir.path());
        RunOptions options;
        options.errorOnTerminal = true;
        options.outputOnTerminal = true;
        std::string log = "KELVRA_CALL_LOG=" + dir.file("calls.log");
        std::string preload = std::string("LD_PRELOAD=") + PRELOAD_FIRST +
                              (PRELOAD_FIRST[0] ? ":" : "") + CALL_SHIM_PATH;
        options.environment = {log, preload};
        std::remove(dir.file("calls.log").c_str());
        ProgramResult shown = runProgramWith(c.program, c.name, c.arguments, dir.path(), options);
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_GT(lineLengths(piped.out).size(), 3u);
        EXPECT_EQ(writesTo(dir, 1), lineLengths(piped.out));
    }
}

} // namespace
