// Which list of the directory is read, and the line that names every list
// passed over and says why, for both programs alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include "archive_fixture.h"
#include "call_shim.h"
#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace {

// A list whose net 5 and node 1 are named after it.
std::string list(const std::string &id, const std::string &date = "Friday, December 18, 2026") {
    // An empty date gives a first line that is a comment without a date. The "1 : 1" after a date
    // is the same for every list, so the rows are decided by the date in words and not by the day
    // number.
    std::string header = date.empty()
                             ? ";S a list without a date\n"
                             : ";A FidoNet Nodelist for " + date + " -- Day number 1 : 1\n";
    return nodelistText(header + "Zone,1\nHost,5," + id + "\n,1," + id + "\n");
}

// The same list as long as a real one, and as hard to pack (random
// comments after its node): a ZIP or gzip of it is too large for the
// archive library to read at once, so its first line is read without it.
std::string longList(const std::string &id, const std::string &date) {
    // The standard fixes what mt19937 yields for a given seed, so the list is the same in every
    // run and with every library.
    std::mt19937 random(352);
    std::string comments;
    // 5000 lines of 72 characters make 360,000. lumo leaves the comments out of its listing, so
    // expectChoice can check long lists as it does short ones.
    for (int line = 0; line < 5000; ++line) {
        comments += ";";
        // Gives the 90 characters from '!' to 'z', so no blank or line end gets in. Each carries
        // about 6.5 bits, and the 350,000 of them cannot be packed much below 284,000 bytes.
        for (int i = 0; i < 70; ++i)
            comments += static_cast<char>('!' + random() % 90);
        comments += "\n";
    }
    return nodelistText(";A FidoNet Nodelist for " + date +
                        " -- Day number 1 : 1\nZone,1\nHost,5," + id + "\n,1," + id + "\n" +
                        comments);
}

std::string cut(const std::string &bytes, std::size_t length) {
    // A length beyond the end leaves the bytes whole, so a row that cuts too far back would test
    // an undamaged file without saying so.
    return bytes.substr(0, length);
}

std::string zipOf(const std::string &member, const std::string &content) {
    // The archive is made in a directory of its own and handed back as bytes, so a row can cut or
    // alter it before it reaches the directory under test.
    TempDir work;
    writePacked(Packing::Zip, work.file("made.zip"), member, content);
    return work.read("made.zip");
}

std::string gzipOf(const std::string &member, const std::string &content) {
    TempDir work;
    writePacked(Packing::Gzip, work.file("made.gz"), member, content);
    return work.read("made.gz");
}

// One directory and what both programs must make of it. Rows leave out the trailing options unless
// the run needs another environment or user.
struct ChoiceRow {
    const char *title;
    // Fills a fresh directory when expectChoice calls it. Many of these lambdas capture locals of
    // their test by reference, so a row must not outlive that test.
    std::function<void(const TempDir &)> files;
    std::vector<std::string> passedOver; // the lines, in order
    std::string read;                    // the id of the list read; "": none
    RunOptions options = {};
};

// Runs both programs over the same directory and demands the same messages from both. As each list
// carries its id in the net's and the node's name, the output itself proves which one was read.
void expectChoice(const ChoiceRow &row) {
    SCOPED_TRACE(row.title);
    TempDir dir;
    row.files(dir);
    // Stays empty when nothing is passed over, and then standard error must be silent.
    std::string lines;
    for (const std::string &line : row.passedOver)
        lines += line + "\n";
    ProgramResult listed =
        runProgramWith(LUMO_PATH, "lumo", {"-q", "1:5"}, dir.path(), row.options);
    ProgramResult looked =
        runProgramWith(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path(), row.options);
    EXPECT_EQ(listed.err, lines);
    EXPECT_EQ(looked.err, lines);
    // An empty id stands for a failed run: status 2 and nothing on standard output. The return
    // matters, as the checks below would expect a net without a name.
    if (row.read.empty()) {
        EXPECT_EQ(listed.status, 2);
        EXPECT_EQ(looked.status, 2);
        EXPECT_EQ(listed.out, "");
        EXPECT_EQ(looked.out, "");
        return;
    }
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(looked.status, 0);
    EXPECT_EQ(listed.out, "\nHost,5," + row.read + "\n,1," + row.read + "\n");
    EXPECT_EQ(looked.out, nodeReport("1:5/1", row.read));
}

// One week after the default date of list(). A list with this date beats the plain ones, so when
// it is not read, its damage is the reason and not its age.
const std::string kLater = "Friday, December 25, 2026";

TEST(ListChoice, PassesOverWhatCannotBeReadAndSaysWhy) {
    const std::string full = zipOf("NODELIST.359", list("Zipped", kLater) + std::string(4000, ';'));
    const ChoiceRow rows[] = {
        {"an empty file beside an older list",
         [](const TempDir &d) {
             d.write("nodelist.074", "");
             d.write("nodelist.067", list("Good", "Friday, March 6, 2026"));
         },
         {"nodelist.074: empty file (passed over)"},
         "Good"},
        {"a listing written under a list's name",
         [](const TempDir &d) {
             d.write("NODELIST.067", "\nHost,5,Listed\n,1,Listed\n");
             d.write("nodelist.067", list("Good", "Friday, March 6, 2026"));
         },
         {"NODELIST.067: no date in its first line (passed over)"},
         "Good"},
        {"an undated list numbered above the dated one",
         [](const TempDir &d) {
             d.write("nodelist.999",
                     nodelistText(";S no date\nZone,1\nHost,5,Undated\n,1,Undated\n"));
             d.write("nodelist.067", list("Good", "Friday, March 6, 2026"));
         },
         {"nodelist.999: no date in its first line (passed over)"},
         "Good"},
        {"a truncated zip beside a plain list",
         [&full](const TempDir &d) {
             d.write("nodelist.z59", cut(full, 120));
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.z59: ZIP decompression failed (-5) (passed over)"},
         "Plain"},
        {"a zip cut inside its header",
         [&full](const TempDir &d) {
             d.write("nodelist.z59", cut(full, 20));
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.z59: Truncated ZIP file header (passed over)"},
         "Plain"},
        {"a truncated zip that holds a README",
         [](const TempDir &d) {
             std::string readme;
             for (unsigned seed = 1; readme.size() < 3000;)
                 readme += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
             d.write("nodelist.zip", cut(zipOf("README", readme), 1500));
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.zip: ZIP decompression failed (-5) (passed over)"},
         "Plain"},
        {"a gzip cut short",
         [](const TempDir &d) {
             d.write("nodelist.gz", cut(gzipOf("NODELIST.359", list("Gzipped", kLater)), 40));
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.gz: truncated gzip input (passed over)"},
         "Plain"},
        {"an ARC archive",
         [](const TempDir &d) {
             d.write("NODELIST.A67", "\x1a\x08NODELIST.367" + std::string(100, '\0'));
             d.write("nodelist.352", list("Plain"));
         },
         {"NODELIST.A67: ARC archives are not read (passed over)"},
         "Plain"},
        {"an ARJ archive",
         [](const TempDir &d) {
             d.write("nodelist.j67", "\x60\xea" + std::string(100, '\0'));
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.j67: ARJ archives are not read (passed over)"},
         "Plain"},
        {"every list passed over",
         [&full](const TempDir &d) {
             d.write("nodelist.001", "");
             d.write("nodelist.z59", cut(full, 20));
         },
         {"nodelist.001: empty file (passed over)",
          "nodelist.z59: Truncated ZIP file header (passed over)"},
         ""},
        {"a plain nodediff under a packed name is no list and says nothing",
         [](const TempDir &d) {
             d.write("nodelist.d59", ";A FidoNet Nodelist for Friday, December 18, 2026\r\nA1\r\n");
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Plain"},
    };
    for (const ChoiceRow &row : rows)
        expectChoice(row);
}

// A packed list that cannot be read (an I/O error, as the call shim makes
// every read of a file fail) is named for the read error it is, never as
// an empty file, whichever reader meets it.
TEST(ListChoice, NamesAReadErrorOfAPackedListAsOne) {
    const struct {
        const char *title, *failing;
    } reads[] = {{"a read that fails", "read:5,pread:5"},
                 {"a read at an offset that fails", "pread:5"}};
    for (const auto &read : reads) {
        ChoiceRow row = {read.title,
                         [](const TempDir &d) {
                             d.write("nodelist.z52", zipOf("NODELIST.352", list("Zipped")));
                             d.write("nodelist.gz", gzipOf("NODELIST.352", list("Gzipped")));
                         },
                         {"nodelist.gz: Input/output error (passed over)",
                          "nodelist.z52: Input/output error (passed over)"},
                         "",
                         {}};
        row.options.environment = callShimEnvironment("/dev/null", read.failing);
        expectChoice(row);
    }
}

std::string tarXzOf(const std::string &member, const std::string &content) {
    TempDir work;
    writePacked(Packing::TarXz, work.file("made.xz"), member, content);
    return work.read("made.xz");
}

// Which list is read never depends on a damaged file's size or the archive
// library's buffers: a packed list whose first line can be read is ranked by
// it, and its damage is met when it is read.
TEST(ListChoice, RanksADamagedPackedListByItsFirstLine) {
    const std::string older = "Friday, December 11, 2026";
    const ChoiceRow rows[] = {
        {"an empty file under a packed name beside an older list",
         [&](const TempDir &d) {
             d.write("nodelist.z24", "");
             d.write("nodelist.345", list("Good", older));
         },
         {"nodelist.z24: empty file (passed over)"},
         "Good"},
        {"a small tar.xz cut inside its first line",
         [&](const TempDir &d) {
             std::string whole = tarXzOf("NODELIST.359", list("Tarred", kLater));
             d.write("nodelist.xz", cut(whole, 100));
             d.write("nodelist.345", list("Plain", older));
         },
         {"nodelist.xz: Lzma library error:  No progress is possible (passed over)"},
         "Plain"},
        {"a gzip list cut inside its header",
         [&](const TempDir &d) {
             d.write("nodelist.gz", cut(gzipOf("NODELIST.359", list("Gzipped", kLater)), 9));
             d.write("nodelist.345", list("Plain", older));
         },
         {"nodelist.gz: truncated gzip input (passed over)"},
         "Plain"},
    };
    for (const ChoiceRow &row : rows)
        expectChoice(row);
}

// A gzip list cut anywhere is damaged, for every reader and for the check
// of kelvra-update -c, in the words of the gzip reader: cut in its header,
// however short (from its two bytes of magic on), it is passed over; cut after its first line, it
// is ranked by that line and fails where reading meets the cut. (Before, the header cut at 8 or 9
// bytes was a CRC error, and shorter a list of no lines.)
TEST(ListChoice, TakesAGzipListCutAnywhereForADamagedOne) {
    const std::string whole = gzipOf("NODELIST.359", list("Gzipped", kLater));
    for (std::size_t length = 2; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        TempDir dir;
        dir.write("nodelist.gz", cut(whole, length));
        ProgramResult checked = runProgram(KELVRA_UPDATE_PATH, "kelvra-update", {"-c"}, dir.path());
        EXPECT_EQ(checked.status, 2);
        EXPECT_EQ(checked.out, "");
        EXPECT_EQ(checked.err.rfind("nodelist.gz: truncated gzip input", 0), 0u) << checked.err;
        ProgramResult looked = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/9"}, dir.path());
        EXPECT_EQ(looked.status, 2);
        EXPECT_NE(looked.err.find("nodelist.gz: truncated gzip input"), std::string::npos)
            << looked.err;
    }
}

// A gzip list whose text is gzip'd again (gzip -t passes it) is read as its
// inner text, each layer checked by its own CRC; a damaged inner layer is
// said as the damage of the inner layer it is.
TEST(ListChoice, ReadsAGzipListGzippedAgain) {
    const std::string text = list("Twice", kLater);
    std::string inner = gzipOf("NODELIST.359", text);
    const std::string twice = gzipOf("NODELIST.359.gz", inner);
    inner[inner.size() - 8] = static_cast<char>(inner[inner.size() - 8] ^ 0x55);
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef *>(text.data()), static_cast<uInt>(text.size()));
    char failure[96];
    std::snprintf(failure, sizeof failure, "nodelist.gz: gzip bad CRC: 0x%08lx should be 0x%08lx\n",
                  crc, crc ^ 0x55);
    TempDir dir;
    dir.write("nodelist.gz", twice);
    dir.write("nodelist.345", list("Plain", "Friday, December 11, 2026"));
    ProgramResult looked = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path());
    EXPECT_EQ(looked.status, 0);
    EXPECT_EQ(looked.out, nodeReport("1:5/1", "Twice"));
    EXPECT_EQ(looked.err, "");
    dir.write("nodelist.gz", gzipOf("NODELIST.359.gz", inner));
    ProgramResult listed = runProgram(LUMO_PATH, "lumo", {"-q", "1:5"}, dir.path());
    EXPECT_EQ(listed.status, 2);
    EXPECT_EQ(listed.out, "\nHost,5,Twice\n,1,Twice\n");
    EXPECT_EQ(listed.err, failure);
}

// A gzip file whose text is NUL bytes is what the archive library takes it
// for, an empty tar archive: it holds no list, and the list beside it is
// read, however the two rank (here both undated, the gzip the higher
// number).
TEST(ListChoice, TakesAGzipOfNulBytesForNoList) {
    TempDir dir;
    dir.write("NODELIST.359.gz", gzipOf("NODELIST.359", std::string(100000, '\0')));
    dir.write("nodelist.352", nodelistText(";S undated\nZone,1\nHost,5,Plain\n,1,Plain\n"));
    ProgramResult looked = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path());
    EXPECT_EQ(looked.status, 0);
    EXPECT_EQ(looked.out, nodeReport("1:5/1", "Plain"));
    EXPECT_EQ(looked.err, "");
}

// A packed list that the archive library cannot read from its start, once
// its first line ranked it (a small tar.xz cut short), is read as a list
// whose reading fails at once: the library's words, then what the end of
// the list gives (pinta's "No entry found"), status 2.
TEST(ListChoice, MeetsAListDamagedBeforeItsFirstEntryAsAReadError) {
    TempDir dir;
    std::string whole = tarXzOf("NODELIST.359", list("Tarred", kLater));
    dir.write("nodelist.xz", cut(whole, whole.size() - 40));
    dir.write("nodelist.345", list("Plain", "Friday, December 11, 2026"));
    const std::string failure = "nodelist.xz: Lzma library error:  No progress is possible\n";
    ProgramResult listed = runProgram(LUMO_PATH, "lumo", {"-q", "1:5"}, dir.path());
    EXPECT_EQ(listed.status, 2);
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.err, failure);
    ProgramResult looked = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path());
    EXPECT_EQ(looked.status, 2);
    EXPECT_EQ(looked.out, " No entry found\n"); // its zone not found
    EXPECT_EQ(looked.err, failure);
}

// A numbered name packed whole, as gzip(1) leaves it, is a packed list of
// that number, whatever name its member keeps.
TEST(ListChoice, TakesANumberedNamePackedWhole) {
    const std::string older = "Friday, December 11, 2026";
    const ChoiceRow rows[] = {
        {"NODELIST.122.gz beside an older list",
         [&](const TempDir &d) {
             // Number 122 is lower than 345, so this list can win by its date alone.
             writePacked(Packing::Gzip, d.file("NODELIST.122.gz"), "NODELIST.122",
                         list("Whole", kLater));
             d.write("nodelist.345", list("Plain", older));
         },
         {},
         "Whole"},
        {"a member named otherwise",
         [&](const TempDir &d) {
             writePacked(Packing::Gzip, d.file("nodelist.122.gz"), "renamed",
                         list("Whole", kLater));
             d.write("nodelist.345", list("Plain", older));
         },
         {},
         "Whole"},
        {"no dates: its number counts",
         [&](const TempDir &d) {
             // Neither list has a date, so the numbers decide, 400 against 345. The number must be
             // taken from the middle of the name, before ".gz".
             writePacked(Packing::Gzip, d.file("nodelist.400.gz"), "NODELIST.400",
                         list("Whole", ""));
             d.write("nodelist.345", list("Plain", ""));
         },
         {},
         "Whole"},
    };
    for (const ChoiceRow &row : rows)
        expectChoice(row);
    TempDir dir;
    writePacked(Packing::Gzip, dir.file("NODELIST.122.gz"), "renamed", list("Whole"));
    // A terminal is needed here, as the name appears in the display that the other rows turn off
    // with -q. It must be the file's own name without ".gz", and not the member's "renamed".
    ProgramResult shown = runOnTerminal(LUMO_PATH, "lumo", {"1:5"}, dir.path());
    EXPECT_NE(shown.err.find(" >>> NODELIST.122 <<<"), std::string::npos) << shown.err;
}

// When no name of the directory is a list, none matches: the base alone is
// tried only when a file has its name.
TEST(ListChoice, SaysWhenNoListMatches) {
    // Longer than the 255 bytes that common Linux file systems allow for a name. Such a file
    // cannot exist, and the answer must be that nothing matches, not an error about the name.
    const std::string longStem(300, 'n');
    // Status 3 means that no name matched, as against the 2 of a list that was found and could not
    // be read. The backslash row writes one file whose name holds the backslashes.
    const struct {
        const char *title;
        std::function<void(const TempDir &)> files;
        std::vector<std::string> arguments; // before the address
        int status;
        std::string err;
        std::string read = ""; // the id of the list read
    } rows[] = {
        {"a name that begins with the base but is no list",
         [](const TempDir &d) { d.write("nodelist.txt", "notes\n"); },
         {"-q"},
         3,
         "No matching nodelist found\n"},
        {"a base whose last part is longer than any name",
         [](const TempDir &d) { d.write("nodelist.352", list("Plain")); },
         {"-q", "-i", longStem},
         3,
         "No matching nodelist found\n"},
        {"a backslash is part of a name, not a directory",
         [](const TempDir &d) { d.write("c:\\fido\\nodelist.352", list("Named")); },
         {"-q", "-i", "c:\\fido\\nodelist"},
         0,
         "",
         "Named"},
        {"the base alone, when a file has its name",
         [](const TempDir &d) {
             d.write("nodelist.txt", "notes\n");
             d.write("nodelist", list("Alone"));
         },
         {"-q"},
         0,
         "",
         "Alone"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        TempDir dir;
        row.files(dir);
        // Each program gets its own copy, as the addresses differ: a net for lumo, a node for
        // pinta. The address goes after the options.
        std::vector<std::string> listArguments = row.arguments, lookArguments = row.arguments;
        listArguments.push_back("1:5");
        lookArguments.push_back("1:5/1");
        ProgramResult listed = runProgram(LUMO_PATH, "lumo", listArguments, dir.path());
        ProgramResult looked = runProgram(PINTA_PATH, "pinta", lookArguments, dir.path());
        EXPECT_EQ(listed.status, row.status);
        EXPECT_EQ(looked.status, row.status);
        EXPECT_EQ(listed.err, row.err);
        EXPECT_EQ(looked.err, row.err);
        EXPECT_EQ(listed.out,
                  row.read.empty() ? "" : "\nHost,5," + row.read + "\n,1," + row.read + "\n");
        EXPECT_EQ(looked.out, row.read.empty() ? "" : nodeReport("1:5/1", row.read));
    }
}

TEST(ListChoice, TakesTheNewestDateAndNeverTheDirectorysOrder) {
    const ChoiceRow rows[] = {
        {"an undated list among dated ones",
         [](const TempDir &d) {
             // The undated list has the higher number, yet numbers count only where no list has a
             // date. Beside a dated one it is passed over with a message.
             d.write("nodelist.400", list("Undated", ""));
             d.write("nodelist.352", list("Dated"));
         },
         {"nodelist.400: no date in its first line (passed over)"},
         "Dated"},
        {"February 30 is no date",
         [](const TempDir &d) {
             // The words have the form of a date, so the day must be checked against its month;
             // otherwise this list with its higher number might be taken.
             d.write("nodelist.400", list("Impossible", "Monday, February 30, 2026"));
             d.write("nodelist.352", list("Dated"));
         },
         {"nodelist.400: no date in its first line (passed over)"},
         "Dated"},
        {"February 29 of a leap year is one",
         [](const TempDir &d) {
             // 2028 is divisible by 4, so the day exists. The list wins by its year although 060
             // is far below 352.
             d.write("nodelist.060", list("Leap", "Tuesday, February 29, 2028"));
             d.write("nodelist.352", list("Dated"));
         },
         {},
         "Leap"},
        {"all undated: the highest extension",
         [](const TempDir &d) {
             // With no dated list in the directory, a missing date is no reason to pass a list
             // over, so no message is expected for either.
             d.write("nodelist.099", list("Ninety_Nine", ""));
             d.write("nodelist.100", list("Hundred", ""));
         },
         {},
         "Hundred"},
        {"one date: a plain list before a packed one",
         [](const TempDir &d) {
             // The packed list is created first, so that it cannot lose merely by coming later in
             // the directory.
             writePacked(Packing::Zip, d.file("nodelist.z52"), "NODELIST.352", list("Packed"));
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Plain"},
        {"one date, both packed: the name first in byte order, created last",
         [](const TempDir &d) {
             // A capital N (0x4E) comes before a small n (0x6E), so NODELIST.Z52 is first in byte
             // order. The next row creates the same two files the other way round, which rules out
             // that the order of creation decides.
             writePacked(Packing::Zip, d.file("nodelist.zip"), "NODELIST.352", list("Lower"));
             writePacked(Packing::Zip, d.file("NODELIST.Z52"), "NODELIST.352", list("Upper"));
         },
         {},
         "Upper"},
        {"one date, both packed: the name first in byte order, created first",
         [](const TempDir &d) {
             writePacked(Packing::Zip, d.file("NODELIST.Z52"), "NODELIST.352", list("Upper"));
             writePacked(Packing::Zip, d.file("nodelist.zip"), "NODELIST.352", list("Lower"));
         },
         {},
         "Upper"},
        {"no dates, one number: a plain list before a packed one",
         [](const TempDir &d) {
             writePacked(Packing::Zip, d.file("nodelist.z52"), "NODELIST.352", list("Packed", ""));
             d.write("nodelist.352", list("Plain", ""));
         },
         {},
         "Plain"},
    };
    for (const ChoiceRow &row : rows)
        expectChoice(row);
}

TEST(ListChoice, TakesTheFirstMemberThatIsAList) {
    const ChoiceRow rows[] = {
        {"a symbolic link named as a list, first in a tar",
         [](const TempDir &d) {
             // The three strings of a member are its name, its content and the target of a link.
             // The link has the higher number and comes first, so it would be taken if the name
             // were enough.
             writeArchive(
                 Packing::TarXz, d.file("nodelist.xz"),
                 {{"NODELIST.999", "", "elsewhere"}, {"NODELIST.352", list("Tarred"), ""}});
         },
         {},
         "Tarred"},
        {"FILE_ID.DIZ before the list",
         [](const TempDir &d) {
             writeArchive(
                 Packing::Zip, d.file("nodelist.z52"),
                 {{"FILE_ID.DIZ", "The nodelist", ""}, {"NODELIST.352", list("Zipped"), ""}});
         },
         {},
         "Zipped"},
        {"a directory, then the list inside it",
         [](const TempDir &d) {
             // A name that ends in "/" makes a directory. The list is then known by the last part
             // of its path.
             writeArchive(Packing::SevenZip, d.file("nodelist.s52"),
                          {{"lists/", "", ""}, {"lists/NODELIST.352", list("Nested"), ""}});
         },
         {},
         "Nested"},
    };
    for (const ChoiceRow &row : rows)
        expectChoice(row);
}

TEST(ListChoice, PassesOverAListThatCannotBeOpened) {
    // The text says why the programs cannot be run as an unprivileged user here; the test is then
    // skipped, not failed.
    const std::string obstacle = unprivilegedRunObstacle();
    if (!obstacle.empty())
        GTEST_SKIP() << obstacle;
    ChoiceRow row = {"a list without read permission",
                     [](const TempDir &d) {
                         d.write("nodelist.400", list("Locked"));
                         // Mode 0 keeps out an ordinary user but not root, who may read it all the
                         // same. Hence the unprivileged run below.
                         chmod(d.file("nodelist.400").c_str(), 0);
                         d.write("nodelist.352", list("Open"));
                         // The other user has to enter and read the directory itself, or the run
                         // would fail there and never reach the locked list.
                         chmod(d.path().c_str(), 0755);
                     },
                     {"nodelist.400: Permission denied (passed over)"},
                     "Open"};
    row.options.unprivileged = true;
    expectChoice(row);
}

TEST(ListChoice, SaysWhenTheArchiveLibraryCannotBeLoaded) {
    TempDir libraries;
    libraries.write("libarchive.so.13", "not a library");
    ChoiceRow row = {
        "a broken libarchive.so.13 first on the library path",
        [](const TempDir &d) {
            writePacked(Packing::Zip, d.file("nodelist.z59"), "NODELIST.359",
                        list("Zipped", kLater));
            writePacked(Packing::Gzip, d.file("nodelist.gz"), "NODELIST.358",
                        list("Gzipped", kLater));
            d.write("nodelist.352", list("Plain"));
        },
        {"nodelist.z59: " + libraries.file("libarchive.so.13") + ": file too short (passed over)"},
        "Gzipped"};
    row.options.environment = {"LD_LIBRARY_PATH=" + libraries.path()};
    expectChoice(row);
}

// Long packed lists as PKZIP and gzip write them: their first lines are
// read without the archive library, which is loaded only to read the one
// chosen. When it cannot be loaded, they are passed over only when one of
// them would be read.
TEST(ListChoice, ReadsTheFirstLineOfLongPackedListsWithoutTheLibrary) {
    TempDir libraries;
    libraries.write("libarchive.so.13", "not a library");
    const std::string loader = libraries.file("libarchive.so.13") + ": file too short";
    const std::string kEarlier = "Friday, December 11, 2026";
    // The first member is as long as the list and starts with the same dated line, so the program
    // has to step over all of it and go by the member's name. Were it taken, the id read would be
    // "Readme". zipArchive is used because writePacked's ZIP, with its sizes after the data, has a
    // row of its own.
    auto longZip = [](const TempDir &d, const std::string &id, const std::string &date) {
        d.write("nodelist.z59", zipArchive({{"FILE_ID.DIZ", longList("Readme", date)},
                                            {"NODELIST.359", longList(id, date)}}));
    };
    // Not const, unlike the other tables, as the loop below sets the environment of some rows.
    ChoiceRow rows[] = {
        {"a long ZIP list, newer than the plain one",
         [&](const TempDir &d) {
             longZip(d, "Zipped", kLater);
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Zipped"},
        {"a long gzip list, newer than the plain one",
         [&](const TempDir &d) {
             writePacked(Packing::Gzip, d.file("nodelist.gz"), "NODELIST.359",
                         longList("Gzipped", kLater));
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Gzipped"},
        {"without the library, a long ZIP list that would be read",
         [&](const TempDir &d) {
             // The first line is read and wins by its date. Unpacking it then needs the library,
             // so it is passed over after all and the plain list is read.
             longZip(d, "Zipped", kLater);
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.z59: " + loader + " (passed over)"},
         "Plain"},
        {"without the library, a long ZIP list older than the plain one",
         [&](const TempDir &d) {
             // Its date already loses to the plain list, so the library is not needed and nothing
             // is said about it.
             longZip(d, "Zipped", kEarlier);
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Plain"},
        {"without the library, a long gzip list older than the plain one",
         [&](const TempDir &d) {
             writePacked(Packing::Gzip, d.file("nodelist.gz"), "NODELIST.345",
                         longList("Gzipped", kEarlier));
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Plain"},
        {"without the library, a long ZIP list written with its sizes after its data",
         [&](const TempDir &d) {
             writePacked(Packing::Zip, d.file("nodelist.z45"), "NODELIST.345",
                         longList("Zipped", kEarlier));
             d.write("nodelist.352", list("Plain"));
         },
         {},
         "Plain"},
        {"without the library, a 7-Zip list",
         [&](const TempDir &d) {
             // A 7-Zip file's first line is not read without the library, so its date stays
             // unknown and the message comes even though the list is older.
             writePacked(Packing::SevenZip, d.file("nodelist.s45"), "NODELIST.345",
                         list("Seven", kEarlier));
             d.write("nodelist.352", list("Plain"));
         },
         {"nodelist.s45: " + loader + " (passed over)"},
         "Plain"},
    };
    for (ChoiceRow &row : rows) {
        // The first letter of the title decides: rows that begin with "without the library" get
        // the broken one. Rewording such a title would run the row with the working library.
        if (row.title[0] == 'w')
            row.options.environment = {"LD_LIBRARY_PATH=" + libraries.path()};
        expectChoice(row);
    }
}

// A packed list's own check (a gzip list's CRC-32 and length, a ZIP
// member's CRC) is met where reading reaches the list's end, never before
// because the archive library reads a small list whole: the list is read,
// and the failure comes after the lines before it, status 2; a node found
// before the end is reported as found.
TEST(ListChoice, MeetsAPackedListsCheckWhereReadingReachesIt) {
    const std::string text = list("Packed");
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef *>(text.data()), static_cast<uInt>(text.size()));
    std::string gzip = gzipOf("NODELIST.352", text);
    gzip[gzip.size() - 8] = static_cast<char>(gzip[gzip.size() - 8] ^ 0x55);
    std::string zip = zipArchive({{"NODELIST.352", text}});
    zip[14] = static_cast<char>(zip[14] ^ 0x55); // the CRC its local header states
    char gzipFailure[96], zipFailure[96];
    std::snprintf(gzipFailure, sizeof gzipFailure,
                  "nodelist.gz: gzip bad CRC: 0x%08lx should be 0x%08lx\n", crc, crc ^ 0x55);
    std::snprintf(zipFailure, sizeof zipFailure,
                  "nodelist.z52: ZIP bad CRC: 0x%lx should be 0x%lx\n", crc, crc ^ 0x55);
    const struct {
        const char *name;
        std::string bytes;
        std::string failure;
    } cases[] = {{"nodelist.gz", gzip, gzipFailure}, {"nodelist.z52", zip, zipFailure}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write(c.name, c.bytes);
        dir.write("nodelist.345", list("Older", "Friday, December 11, 2026"));
        ProgramResult listed = runProgram(LUMO_PATH, "lumo", {"-q", "1:5"}, dir.path());
        EXPECT_EQ(listed.status, 2);
        EXPECT_EQ(listed.out, "\nHost,5,Packed\n,1,Packed\n");
        EXPECT_EQ(listed.err, c.failure);
        ProgramResult looked = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path());
        EXPECT_EQ(looked.status, 0);
        EXPECT_EQ(looked.out, nodeReport("1:5/1", "Packed"));
        EXPECT_EQ(looked.err, "");
        ProgramResult missed = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/9"}, dir.path());
        EXPECT_EQ(missed.status, 2);
        EXPECT_EQ(missed.out, "No entry found\n");
        EXPECT_EQ(missed.err, c.failure);
        // Without standard output, the two failures in the order they happen:
        // the results' at their first write, before the list's at its end.
        RunOptions closed;
        closed.outputClosed = true;
        const struct {
            const char *program, *name;
            std::vector<std::string> arguments;
        } runs[] = {{LUMO_PATH, "lumo", {"-q", "1:5"}},
                    {PINTA_PATH, "pinta", {"-q", "-n", "Packed"}}};
        for (const auto &run : runs) {
            SCOPED_TRACE(run.name);
            ProgramResult unwritten =
                runProgramWith(run.program, run.name, run.arguments, dir.path(), closed);
            EXPECT_EQ(unwritten.status, 3);
            EXPECT_EQ(unwritten.err, "standard output: Bad file descriptor\n" + c.failure);
        }
    }
}

TEST(ListChoice, TakesABaseThatNamesADirectoryAsThatDirectory) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("fido"));
    dir.write("fido/nodelist.352", list("In_Fido"));
    // The first two name just the directory, and the usual base "nodelist" is looked for inside
    // it; the third spells that base out. All three must reach the same file.
    for (const char *base : {"fido", "fido/", "fido/nodelist"}) {
        SCOPED_TRACE(base);
        ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-i", base, "1:5"}, dir.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "\nHost,5,In_Fido\n,1,In_Fido\n");
    }
}

} // namespace
