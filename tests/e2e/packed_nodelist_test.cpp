// Packed nodelists read as they arrive, and the newest list by the date of
// its first line, end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_fixture.h"
#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// Runs lumo, and once pinta, on directories of plain and packed lists and checks which list was
// read. dated() puts a date in the first line and a chosen name in the Host line, and listing()
// gives the output expected for that name, so the name printed identifies the list. The day number
// is 1 in each dated list, so only the written date can rank them. Runs on a terminal also check
// which file name the status line shows.
std::string dated(const std::string &date, const std::string &net) {
    return nodelistText(";A FidoNet Nodelist for " + date +
                        " -- Day number 1 : 1\n"
                        "Zone,1,Zone\nHost,5," +
                        net + "\n,1,One\n");
}

// lumo() fills this by position, so the order of the fields must stay status, out, err.
struct Listed {
    int status;
    std::string out, err;
};

Listed lumo(const TempDir &dir, std::vector<std::string> arguments) {
    ProgramResult result = runProgram(LUMO_PATH, "lumo", arguments, dir.path());
    return {result.status, result.out, result.err};
}

// Must follow the lines dated() writes after its Zone line; a change to one needs the same change
// in the other.
std::string listing(const std::string &net) {
    return "\nHost,5," + net + "\n,1,One\n";
}

TEST(PackedNodelist, ReadsTheMemberOfEachFormat) {
    const struct {
        const char *title;
        Packing packing;
        const char *archive;
    } cases[] = {
        {"ZIP", Packing::Zip, "NODELIST.Z52"},
        {"gzip", Packing::Gzip, "nodelist.gz"},
        {"tar and xz", Packing::TarXz, "nodelist.xz"},
        // 7-Zip lists come as NODELIST.7dd, an all-digit extension that names a
        // plain list; under a letter they are read as any archive.
        {"7-Zip", Packing::SevenZip, "nodelist.x52"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writePacked(c.packing, dir.file(c.archive), "NODELIST.352",
                    dated("Friday, December 18, 2026", "Packed"));
        // Run without -q, yet standard error must be empty: the banner and status line belong to a
        // terminal, as the second run shows.
        Listed run = lumo(dir, {"1:5"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, listing("Packed"));
        EXPECT_EQ(run.err, "");
        ProgramResult shown = runOnTerminal(LUMO_PATH, "lumo", {"1:5"}, dir.path());
        // The status line names the member, NODELIST.352, and not the archive it came from.
        EXPECT_EQ(shown.err,
                  kLumoBanner + statusLine("NODELIST.352", "1", "Fnd!", "5", "Fnd!") + "\n");
    }
}

// The date in the first line goes before the extension: 003 of January 2027 beats 362 of December
// 2026, and 140 dated June 5 beats 150 dated June 1. The extension decides only when the dates are
// equal or one is absent.
TEST(PackedNodelist, TakesTheNewestDate) {
    const struct {
        const char *title;
        std::vector<std::pair<std::string, std::string>> plain; // name, date
        const char *expected;
    } cases[] = {
        {"the turn of the year: January wins",
         {{"nodelist.362", "Monday, December 28, 2026"},
          {"nodelist.003", "Sunday, January 3, 2027"}},
         "nodelist.003"},
        {"two lists of one year: the later date",
         {{"nodelist.150", "Monday, June 1, 2026"}, {"nodelist.140", "Friday, June 5, 2026"}},
         "nodelist.140"},
        {"equal dates: the highest extension",
         {{"nodelist.007", "Monday, June 1, 2026"}, {"nodelist.009", "Monday, June 1, 2026"}},
         "nodelist.009"},
        {"one without a date: the highest extension",
         {{"nodelist.362", "Monday, December 28, 2026"}, {"nodelist.003", ""}},
         "nodelist.362"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const auto &file : c.plain) {
            // An empty date gives a list that starts at its Zone line, with no header at all. The
            // file's own name becomes the net's name, so the listing says which file won.
            std::string text = file.second.empty()
                                   ? nodelistText("Zone,1\nHost,5," + file.first + "\n,1,One\n")
                                   : dated(file.second, file.first);
            dir.write(file.first, text);
        }
        Listed run = lumo(dir, {"-q", "1:5"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, listing(c.expected));
    }
}

TEST(PackedNodelist, RanksPackedListsWithPlainOnes) {
    TempDir dir;
    dir.write("nodelist.352", dated("Friday, December 18, 2026", "Plain"));
    writePacked(Packing::Zip, dir.file("nodelist.z59"), "NODELIST.359",
                dated("Friday, December 25, 2026", "Newer_Packed"));
    Listed run = lumo(dir, {"1:5"});
    EXPECT_EQ(run.out, listing("Newer_Packed"));
    EXPECT_EQ(runOnTerminal(LUMO_PATH, "lumo", {"1:5"}, dir.path()).err,
              kLumoBanner + statusLine("NODELIST.359", "1", "Fnd!", "5", "Fnd!") + "\n");

    // Member name and date equal those of the plain list, leaving the Host name as the only sign
    // of which was read.
    TempDir same;
    same.write("nodelist.352", dated("Friday, December 18, 2026", "Plain"));
    writePacked(Packing::Zip, same.file("nodelist.z52"), "NODELIST.352",
                dated("Friday, December 18, 2026", "Packed"));
    EXPECT_EQ(lumo(same, {"-q", "1:5"}).out, listing("Plain")); // the plain list of a date

    TempDir other;
    other.write("nodelist.352", dated("Friday, December 18, 2026", "Plain"));
    // The archive has the base name of a nodelist, so only a look at its members can rule it out.
    writePacked(Packing::Zip, other.file("nodelist.zip"), "README.TXT", "not a nodelist\n");
    EXPECT_EQ(lumo(other, {"-q", "1:5"}).out, listing("Plain")); // no nodelist in it
}

TEST(PackedNodelist, SeeksAndDrawsTablesInTheUnpackedText) {
    TempDir dir;
    // The filler makes the text long but very easy to compress, so a percentage of the packed size
    // would fall far from the same percentage of the unpacked one.
    const std::string filler = ";" + std::string(200, 'x') + "\n";
    std::string text = ";A FidoNet Nodelist for Friday, December 18, 2026\n";
    for (int i = 0; i < 10; ++i)
        text += filler;
    text += "Zone,1\nHost,5,Net\n,1,One\n";
    writePacked(Packing::Gzip, dir.file("nodelist.gz"), "NODELIST.352", nodelistText(text));
    // 50 % of the unpacked size lands among the filler; 99 % past the zone.
    EXPECT_EQ(lumo(dir, {"-q", "-s", "50", "1:5"}).out, "\nHost,5,Net\n,1,One\n");
    // Counted with plain line feeds, the text has 2,095 bytes and the Zone line starts at 2,070.
    // 99 % is about 2,074, already inside that line, so no zone is found and nothing is listed.
    // Taken from the much smaller packed size, 99 % would land before the zone and the net would
    // appear.
    EXPECT_EQ(lumo(dir, {"-q", "-s", "99", "1:5"}).out, "");
    Listed table = lumo(dir, {"-q", "-f", "1:5"});
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("\xB3"
                             "   1\xB3One"),
              std::string::npos)
        << table.out;
    // The Host line and node 1 make the 2 systems.
    EXPECT_NE(table.out.find("   2 Systems Found"), std::string::npos) << table.out;

    // pinta has to read the same gzip file, so the check is not left to lumo alone.
    ProgramResult pinta = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path());
    EXPECT_EQ(pinta.status, 0);
    EXPECT_NE(pinta.out.find("     BBS Name: One\n"), std::string::npos);
}

} // namespace
