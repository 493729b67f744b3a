// kelvra-update end to end: weekly nodediffs applied to the list they were
// made from, every list made checked by its CRC, and nothing in the
// directory changed by a diff, a list or a disk that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "json_lines.h"
#include "program_run.h"
#include "temp_dir.h"
#include "update_fixture.h"

namespace {

using Json = nlohmann::json;

// The list this week makes has seven lines, since list() puts a first line above these six. That
// total decides the damaged-diff cases: D7 empties the list and D8 runs one past its end. Nodes 1,
// 2 and 3 sit at indexes 3 to 5, which other tests use directly.
const std::vector<std::string> kWeek1 = {";S A test list",
                                         "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
                                         "Host,240,Berlin,Berlin,Host,49-30-555-0240,9600",
                                         ",1,One,Berlin,Ann,49-30-555-0241,9600",
                                         ",2,Two,Berlin,Bob,49-30-555-0242,9600",
                                         ",3,Three,Berlin,Cid,49-30-555-0243,9600"};
// Differs from kWeek1 by exactly one change of each kind: node 2 is renamed, node 3 is gone and
// node 4 is new. The run's summary line and its JSON are checked against those three, so another
// edit here changes the expected counts. The first four lines must stay those of kWeek1, because
// kCommands copies them with C4.
const std::vector<std::string> kWeek2 = {";S A test list",
                                         "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
                                         "Host,240,Berlin,Berlin,Host,49-30-555-0240,9600",
                                         ",1,One,Berlin,Ann,49-30-555-0241,9600",
                                         ",2,Two_Renamed,Berlin,Bob,49-30-555-0242,9600",
                                         ",4,Four,Berlin,Dan,49-30-555-0244,9600"};

// Built when the program starts, from kWeek1 above. Constants of one source file are set up from
// top to bottom, so kWeek1 and kWeek2 must stay above the lists, and the lists above kCommands,
// which takes its first line from kList2.
const std::string kList1 = list("Friday, December 18, 2026", 352, kWeek1);
// The day number given here, 359, is the one the program puts in the name of the list it makes,
// NODELIST.359.
const std::string kList2 = list("Friday, December 25, 2026", 359, kWeek2);
// Week 1 to week 2: the header replaced, nodes 2 and 3 dropped, two added.
const std::vector<std::string> kCommands = {"D1",
                                            "A1",
                                            firstLine(kList2),
                                            "C4",
                                            "D2",
                                            "A2",
                                            ",2,Two_Renamed,Berlin,Bob,49-30-555-0242,9600",
                                            ",4,Four,Berlin,Dan,49-30-555-0244,9600"};

// A set sorts the names, so the order in which the directory is walked doesn't matter. Comparing
// the set from before a run with the one after shows a file removed and also one left over, such
// as a half-written list. Contents aren't compared; tests that care read the file too.
std::set<std::string> names(const TempDir &dir) {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        found.insert(entry.path().filename().string());
    return found;
}

// Covers the plain case in full: the exact message, the bytes of the new list, the old list left
// as it was, and a second run. The diff stays in the directory, as no -k is given, so the second
// run must see by itself that it's done with and still end with status 0.
TEST(Update, MakesNextWeeksListFromItsDiff) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    dir.write("NODEDIFF.359", diff(kList1, kCommands));
    Update run = update(dir, {});
    EXPECT_EQ(run.status, 0);
    char crc[8];
    // The CRC covers the text after the first line and without the final 0x1A. With the first line
    // end at position p, the text starts at p + 1 and has size - p - 2 characters, which leaves
    // out just the last one. A 16-bit value is at most 65535, so five digits and the closing null
    // fit in eight bytes.
    std::snprintf(
        crc, sizeof crc, "%05u",
        crc16(kList2.substr(kList2.find('\n') + 1, kList2.size() - kList2.find('\n') - 2)));
    EXPECT_EQ(run.err, std::string("NODELIST.359 made from NODELIST.352 and NODEDIFF.359, CRC ") +
                           crc + " holds: 1 entry added, 1 entry removed, 1 entry changed\n");
    EXPECT_EQ(dir.read("NODELIST.359"), kList2);
    EXPECT_EQ(dir.read("NODELIST.352"), kList1);
    // Run again: nothing more applies, and the list is current.
    run = update(dir, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "NODELIST.359 is current: no nodediff applies to it\n");
}

// Each case must give the same newList byte for byte, whatever line ends the old list has, so the
// lines copied from an LF list have to be written with CR LF. The counts add up to the whole old
// list: a first line, one comment line and 1234 nodes make 1236 lines, and D2, C1000 and D234 use
// 2 + 1000 + 234 of them.
TEST(Update, AppliesEveryCommandAndCount) {
    std::vector<std::string> many;
    for (int i = 0; i < 1234; ++i)
        many.push_back("," + std::to_string(i + 10) + ",N,L,S,P,9600");
    std::vector<std::string> old = {";S old"};
    old.insert(old.end(), many.begin(), many.end());
    std::vector<std::string> made = {";S new"};
    // Keeps the first 1000 of the 1234 nodes, which is what C1000 copies; D234 then drops the
    // rest. A program that read only three digits of a count would go wrong here.
    made.insert(made.end(), many.begin(), many.begin() + 1000);
    const std::string oldList = list("Friday, June 5, 2026", 156, old);
    const std::string newList = list("Friday, June 12, 2026", 163, made);
    const struct {
        const char *title;
        std::string oldText;
        std::vector<std::string> commands;
    } cases[] = {
        {"counts of four digits, leading zeros",
         oldList,
         {"D2", "A2", firstLine(newList), ";S new", "C01000", "D234"}},
        {"an old list with LF line ends",
         [&oldList] {
             std::string text = oldList;
             // Searches from the start each time and takes out the CR alone, leaving the LF. Each
             // pass removes the pair it found, so the loop ends when no CR LF is left, and it
             // needs no step of its own.
             for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
                 text.erase(at, 1);
             return text;
         }(),
         {"D2", "A2", firstLine(newList), ";S new", "C1000", "D234"}},
        {"an old list of CR LF and LF lines mixed",
         [&oldList] {
             std::string text = oldList;
             // Starts false, so the first line keeps its CR LF, the second loses its CR, the third
             // keeps it, and so on. The kind of line end can't be told once from the first line
             // and then taken for the whole list.
             bool bare = false; // every other line ends in LF alone
             // The search goes on from one past the last match. After an erase that position is
             // just behind the LF, and without one it's the LF itself; either way the same pair
             // isn't found twice, which would upset the alternation.
             for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; ++at) {
                 if (bare)
                     text.erase(at, 1);
                 bare = !bare;
             }
             return text;
         }(),
         {"D2", "A2", firstLine(newList), ";S new", "C1000", "D234"}},
        {"an old list without its final 0x1A, with CR LF after it",
         oldList.substr(0, oldList.size() - 1),
         {"D2", "A2", firstLine(newList), ";S new", "C1000", "D234"}},
    };
    // The names are in small letters here, and the list made is read back as nodelist.163, so the
    // new name follows the case of the old one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        dir.write("nodelist.156", c.oldText);
        // The diff is made from the case's own old text, not from oldList, so that it belongs to
        // the list as it's written in the directory.
        dir.write("nodediff.163", diff(c.oldText, c.commands));
        Update run = update(dir, {"-q"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dir.read("nodelist.163"), newList);
    }
}

// Two diffs are applied in one run, and the second needs the list that the first has just made.
// Day numbers fall from 362 to 4 at the new year, so a program that took the highest number for
// the newest list, or applied diffs in order of number, would fail here.
TEST(Update, CatchesUpMissedWeeksAcrossTheYear) {
    const std::string december = list("Monday, December 28, 2026", 362, kWeek1);
    const std::string january = list("Monday, January 4, 2027", 4, kWeek2);
    // The third week is the second with one node more. Its diff therefore copies six lines after
    // the new first line (C6) and adds one (A1).
    std::vector<std::string> week3 = kWeek2;
    week3.push_back(",5,Five,Berlin,Eve,49-30-555-0245,9600");
    const std::string later = list("Monday, January 11, 2027", 11, week3);
    TempDir dir;
    dir.write("nodelist.362", december);
    std::vector<std::string> toJanuary = kCommands;
    // Index 2 is the line that A1 adds, the first line of the new list. It has to be swapped for
    // the one of January, whose date, day number and name differ from kList2's, while the commands
    // after it still fit because the lines are the same.
    toJanuary[2] = firstLine(january);
    dir.write("nodediff.004", diff(december, toJanuary));
    dir.write("nodediff.011", diff(january, {"D1", "A1", firstLine(later), "C6", "A1",
                                             ",5,Five,Berlin,Eve,49-30-555-0245,9600"}));
    Update run = update(dir, {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("nodelist.004 made from nodelist.362 and nodediff.004"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nodelist.011 made from nodelist.004 and nodediff.011"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir.read("nodelist.004"), january);
    EXPECT_EQ(dir.read("nodelist.011"), later);
}

// A diff that cannot be applied, or a list made that fails its CRC, leaves
// the directory as it was.
TEST(Update, ChangesNothingForADamagedDiff) {
    const std::string good = firstLine(kList2);
    const struct {
        const char *title;
        std::vector<std::string> commands;
        std::string why;
    } cases[] = {
        {"a count of 0", {"D1", "A0"}, "\"A0\" at line 3 has a count of 0"},
        {"an unknown command", {"D1", "X1"}, "\"X1\" at line 3 is no command"},
        {"a command with more than digits", {"D1", "A1 "}, "\"A1 \" at line 3 is no command"},
        {"a copy past the list's end",
         {"D1", "A1", good, "C99"},
         "\"C99\" at line 5 runs past the end of the list"},
        {"a drop past the list's end", {"D8"}, "\"D8\" at line 2 runs past the end of the list"},
        {"a list dropped whole", {"D7"}, "it makes an empty list"},
        {"an add past the diff's end",
         {"D1", "A2", good},
         "\"A2\" at line 3 runs past the end of the diff"},
        {"old lines left over",
         {"D1", "A1", good, "C2"},
         "lines of the list are left after its last command"},
    };
    // Each case fails at a different point, some after good commands have already run, yet all
    // must look the same from outside: status 2, one message, the same names and the old list
    // unread of any change. C2 after D1, for instance, uses three of the seven lines and leaves
    // four.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        dir.write("NODELIST.352", kList1);
        dir.write("NODEDIFF.359", diff(kList1, c.commands));
        const std::set<std::string> before = names(dir);
        Update run = update(dir, {"-q"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "NODEDIFF.359: " + c.why + "\n");
        EXPECT_EQ(names(dir), before);
        EXPECT_EQ(dir.read("NODELIST.352"), kList1);
    }
}

// A diff applies to the list whose first line is its own, whole: a list
// is chosen for it by its first 255 characters, and the diff's first line
// is told from the list's by the rest.
TEST(Update, RefusesADiffWhoseFirstLineIsNotTheLists) {
    std::string longList = kList1;
    // Puts 244 more characters into the first line, which takes it past 255. The CRC covers only
    // the lines below it, so the list still holds its stated CRC and isn't refused for that
    // instead.
    longList.insert(longList.find(" -- Day number"), " -- " + std::string(240, '~'));
    const std::string header = firstLine(longList);
    const struct {
        const char *title;
        std::string diffHeader;
    } cases[] = {
        {"the list's first line less its last character", header.substr(0, header.size() - 1)},
        {"the list's first line and one more character", header + "0"},
        {"the list's first line with one character changed",
         header.substr(0, 280) + "!" + header.substr(281)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        dir.write("NODELIST.352", longList);
        dir.write("NODEDIFF.359", diffWithHeader(c.diffHeader, kCommands));
        const std::set<std::string> before = names(dir);
        Update run = update(dir, {"-q"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "NODEDIFF.359: its first line is not the list's\n");
        EXPECT_EQ(names(dir), before);
        EXPECT_EQ(dir.read("NODELIST.352"), longList);
    }
}

// Every command here is valid and uses up the old list, so nothing is wrong until the finished
// text is checked. The check must come before the new name appears in the directory, or a wrong
// list would be left as NODELIST.359.
TEST(Update, RefusesAListWhoseCrcDoesNotHold) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    std::vector<std::string> wrong = kCommands;
    wrong.back() = ",4,Four,Berlin,Dan,49-30-555-0244,2400"; // not the list the header's CRC is of
    dir.write("NODEDIFF.359", diff(kList1, wrong));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find("NODELIST.359 made from NODELIST.352 and NODEDIFF.359: CRC fails: stated "),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(dir.exists("NODELIST.359"));
}

// Nothing is made from, kept as current or cleared for a list whose text
// fails its own CRC: one cut by a transfer that stopped, one with a node
// line after its end-of-file mark (which every reader reads, and so the
// CRC counts). -k then removes nothing of the network.
TEST(Update, ActsOnNoListThatFailsItsCrc) {
    // Half of the text still includes the whole first line, so the stated CRC can be read, but it
    // ends among the lines below and no longer has its end mark.
    const std::string cut = kList2.substr(0, kList2.size() / 2);
    // kList1 ends in 0x1A, so the added text comes right behind the mark, on the same line. The
    // first line isn't touched and goes on stating the CRC of the list as it was.
    std::string appended = kList1 + ",666,Evil,Here,Me,000-1-1-1-1,300,IBN:evil.example.org\r\n";
    // Works out the CRC as the program is expected to: the lines below the first, less one final
    // 0x1A, with CR LF added if the last line has no end. A 0x1A in the middle stays and is
    // counted, which matters for the appended list. The text must have something after its first
    // line, since back() needs a string that isn't empty.
    auto counted = [](const std::string &text) {
        std::string lines = text.substr(text.find('\n') + 1);
        if (lines.back() == '\x1a')
            lines.pop_back();
        if (lines.back() != '\n')
            lines += "\r\n";
        return crc16(lines);
    };
    // Builds the full line expected for a list that fails. An update writes it to the error
    // output, while -c writes the same line to its normal output, so both checks below share it.
    auto fails = [&](const std::string &name, const std::string &text) {
        char line[128];
        std::snprintf(line, sizeof line, "%s: CRC fails: stated %s, computed %05u\n", name.c_str(),
                      statedCrcOf(text).c_str(), counted(text));
        return std::string(line);
    };
    const struct {
        const char *title;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {"a newest list cut short",
         {{"NODELIST.352", kList1}, {"NODELIST.359", cut}},
         {"-q", "-k", "1"},
         fails("NODELIST.359", cut)},
        {"a newest list cut short, in a dry run",
         {{"NODELIST.352", kList1}, {"NODELIST.359", cut}},
         {"-q", "-n", "-k", "1"},
         fails("NODELIST.359", cut)},
        {"a list with a node after its end mark, and its nodediff",
         {{"NODELIST.345", list("Friday, December 11, 2026", 345, kWeek1)},
          {"NODELIST.352", appended},
          {"NODEDIFF.359", diff(kList1, kCommands)}},
         {"-q", "-k", "1"},
         fails("NODELIST.352", appended)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const auto &file : c.files)
            dir.write(file.first, file.second);
        const std::set<std::string> before = names(dir);
        Update run = update(dir, c.arguments);
        EXPECT_EQ(run.status, 2);
        // Compares the whole error output, so the failed CRC must be the only thing said: no list
        // made and no file removed, not even announced in the dry run.
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(names(dir), before);
    }
    // Checking is not updating: with -c a failed CRC is a result, printed to the normal output
    // with status 1, where the update above treats the same list as an error and ends with 2.
    TempDir dir;
    dir.write("NODELIST.352", appended);
    Update run = update(dir, {"-c"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, fails("NODELIST.352", appended));
}

// The diff is for the list of day 352, but only the one of day 345 is here. The message must name
// the list that is wanted; 352 is the day number in the diff's first line, and no file name in
// this directory has it.
TEST(Update, SaysWhatWantsAListThatIsNotHere) {
    TempDir dir;
    dir.write("NODELIST.345", list("Friday, December 11, 2026", 345, kWeek1));
    dir.write("NODEDIFF.359", diff(kList1, kCommands));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "NODEDIFF.359: applies to a list that is not here (NODELIST.352)\n");
    EXPECT_FALSE(dir.exists("NODELIST.359"));
}

// A list's name holds only its day number, so lists of different years can claim the same one. The
// program must look at what the file is, not only whether the name is taken, and must leave it
// alone when it's another list.
TEST(Update, NeverReplacesAnotherListOfTheSameName) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    dir.write("NODEDIFF.359", diff(kList1, kCommands));
    const std::string other = list("Friday, December 27, 2024", 359, kWeek1);
    dir.write("nodelist.359", other);
    // The newest list is the one of 2026; its diff makes a NODELIST.359,
    // and a nodelist.359 of another date is here already (letter case aside
    // on a file system that tells it apart: here under its own name).
    dir.write("NODELIST.359", other);
    std::filesystem::remove(dir.file("nodelist.359"));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "NODELIST.359: another list of that name is here; nothing is written\n");
    EXPECT_EQ(dir.read("NODELIST.359"), other);
}

// The same week can arrive both packed and plain. Two files with the same diff count as one, while
// two that differ stop the update, as there is no telling which is right.
TEST(Update, TakesAPackedDiff) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    writePacked(Packing::Zip, dir.file("NODEDIFF.Z59"), "NODEDIFF.359", diff(kList1, kCommands));
    // The same diff, plain beside it, is no conflict.
    dir.write("NODEDIFF.359", diff(kList1, kCommands));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("NODELIST.359"), kList2);

    TempDir conflict;
    conflict.write("NODELIST.352", kList1);
    writePacked(Packing::Zip, conflict.file("NODEDIFF.Z59"), "NODEDIFF.359",
                diff(kList1, kCommands));
    std::vector<std::string> other = kCommands;
    // One line is changed and the first line still states the CRC of kList2, so this diff would
    // fail its CRC if it were applied. The message expected is the one about differing diffs, so
    // the refusal comes before either is tried.
    other.back() = ",5,Five,Berlin,Eve,49-30-555-0245,9600";
    conflict.write("NODEDIFF.359", diff(kList1, other));
    run = update(conflict, {"-q"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "NODELIST.352: 2 nodediffs apply to it and differ; none is applied\n");
    EXPECT_FALSE(conflict.exists("NODELIST.359"));
}

// A diff padded after its end mark, as old transfers padded a file to a
// block's end, ends at its mark.
TEST(Update, TakesADiffPaddedAfterItsEndMark) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    dir.write("NODEDIFF.359", diff(kList1, kCommands) + std::string(100, '\x1a') + "\r\n\x1a");
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("NODELIST.359"), kList2);
}

// A numbered name gzip'd whole, list and diff alike, counts by its number.
TEST(Update, TakesNumberedNamesGzippedWhole) {
    TempDir dir;
    writePacked(Packing::Gzip, dir.file("NODELIST.352.gz"), "NODELIST.352", kList1);
    writePacked(Packing::Gzip, dir.file("NODEDIFF.359.gz"), "NODEDIFF.359",
                diff(kList1, kCommands));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("NODELIST.359"), kList2);
}

// The failure comes while the new list is being written, after the diff has been read and applied
// without fault. Any partial or temporary file must be gone afterwards, and the comparison of
// names would show one under whatever name it had.
TEST(Update, LeavesNothingBehindWhenTheDiskIsFull) {
    TempDir dir;
    std::vector<std::string> big = kWeek2;
    for (int i = 0; i < 2000; ++i)
        big.push_back("," + std::to_string(i + 100) + ",Filler,Berlin,F,P,9600");
    const std::string bigList = list("Friday, December 25, 2026", 359, big);
    dir.write("NODELIST.352", kList1);
    // big has 2006 lines, the six of kWeek2 and 2000 more. C4 copies the four it shares with
    // kWeek1, D2 drops nodes 2 and 3, and A2002 adds the others, from index 4 on. The first line
    // goes in separately through A1 and isn't part of big.
    std::vector<std::string> commands = {"D1", "A1", firstLine(bigList),
                                         "C4", "D2", "A" + std::to_string(big.size() - 4)};
    commands.insert(commands.end(), big.begin() + 4, big.end());
    dir.write("NODEDIFF.359", diff(kList1, commands));
    const std::set<std::string> before = names(dir);
    RunOptions full;
    // Stands in for a full disk: a write that takes a file past 4096 bytes fails with "File too
    // large". The list made has over 2000 lines and can't fit, while the limit is set for the
    // program's run, not for the files this test writes itself.
    full.fileSizeLimit = 4096;
    Update run = update(dir, {"-q"}, full);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(": File too large\n"), std::string::npos) << run.err;
    EXPECT_EQ(names(dir), before);
    EXPECT_EQ(dir.read("NODELIST.352"), kList1);
}

// With -n the work is done in full except for the writing, so the CRC and the changes are still
// reported. The messages and the JSON go to separate outputs, which lets a caller read the JSON
// lines alone.
TEST(Update, SaysWhatItWouldDoAndWritesChangesAsJson) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    dir.write("NODEDIFF.359", diff(kList1, kCommands));
    Update run = update(dir, {"-n", "-j"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The CRC
    // and the counts that follow are left open.
    EXPECT_EQ(
        run.err.rfind("NODELIST.359 would be made from NODELIST.352 and NODEDIFF.359, CRC ", 0), 0u)
        << run.err;
    EXPECT_FALSE(dir.exists("NODELIST.359"));
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODEDIFF.359", "NODELIST.352"}));
    // Added and changed entries in the new list's order, then the removed
    // ones in the old list's.
    std::vector<Json> changes = parseJsonLines<Json>(run.out);
    // Must be an ASSERT, which ends the test at once: the lines below index up to changes[2], past
    // the end if there were fewer.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0]["list"], "NODELIST.359");
    EXPECT_EQ(changes[0]["change"], "changed");
    EXPECT_EQ(changes[0]["address"], "2:240/2");
    // The list has Two_Renamed; the JSON gives the name with a space for the underscore. The old
    // entry is under "was", so a reader sees both sides of the change.
    EXPECT_EQ(changes[0]["name"], "Two Renamed");
    EXPECT_EQ(changes[0]["was"]["name"], "Two");
    EXPECT_EQ(changes[1]["change"], "added");
    EXPECT_EQ(changes[1]["address"], "2:240/4");
    EXPECT_EQ(changes[1]["domain"], "fidonet");
    EXPECT_EQ(changes[2]["change"], "removed");
    EXPECT_EQ(changes[2]["address"], "2:240/3");
}

// One run meets each result that -c can give for a readable list: holds, fails, states none, holds
// once LF is counted as CR LF, and holds inside an archive. A single failure makes the status 1,
// but the other lists are still checked and reported.
TEST(Update, ChecksTheCrcOfEveryList) {
    TempDir dir;
    dir.write("nodelist.352", kList1);
    std::string lf = kList2;
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.erase(at, 1);
    dir.write("nodelist.359", lf);
    std::string edited = kList1;
    // Same length as before, so only the content differs and a check of the size wouldn't notice.
    edited.replace(edited.find("Ann"), 3, "Amy");
    dir.write("nodelist.353", edited);
    dir.write("nodelist.354", ";S no header CRC\r\nZone,1\r\n\x1a");
    // A last line without line end counts as ended by CR LF.
    std::string unended = kList1.substr(0, kList1.size() - 3);
    dir.write("nodelist.355", unended);
    writePacked(Packing::Zip, dir.file("nodelist.z52"), "NODELIST.352", kList1);
    Update run = update(dir, {"-c"});
    EXPECT_EQ(run.status, 1);
    unsigned first =
        crc16(kList1.substr(kList1.find('\n') + 1, kList1.size() - kList1.find('\n') - 2));
    unsigned second =
        crc16(kList2.substr(kList2.find('\n') + 1, kList2.size() - kList2.find('\n') - 2));
    unsigned changed =
        crc16(edited.substr(edited.find('\n') + 1, edited.size() - edited.find('\n') - 2));
    char expected[1024];
    // The lists were written in another order than this one, which goes by file name. nodelist.359
    // is expected with the CRC of the CR LF text, second, and not one computed over its LF bytes.
    // A packed list shows its archive first and the member in brackets.
    std::snprintf(expected, sizeof expected,
                  "nodelist.352: CRC %05u holds\n"
                  "nodelist.353: CRC fails: stated %05u, computed %05u\n"
                  "nodelist.354: states no CRC\n"
                  "nodelist.355: CRC %05u holds\n"
                  "nodelist.359: CRC %05u holds (lines ending in LF alone counted as CR LF)\n"
                  "nodelist.z52 (NODELIST.352): CRC %05u holds\n",
                  first, first, changed, first, second, first);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

// An empty file, plain or under a packed name (a transfer that failed), is
// said to be one by -c, as every reader says it: no list it could check.
TEST(Update, ChecksSayAnEmptyFileIsOne) {
    TempDir dir;
    dir.write("nodelist.352", kList1);
    dir.write("NODELIST.Z70", "");
    dir.write("nodelist.353", "\x1a\r\n");
    Update run = update(dir, {"-c"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "nodelist.352: CRC " + statedCrcOf(kList1) + " holds\n");
    EXPECT_EQ(run.err, "NODELIST.Z70: empty file\nnodelist.353: empty file\n");
}

// Four weeks of one list, each with a node more, and the diffs between
// them (each made by replacing the whole list).
struct Weeks {
    // lines holds what stands below each list's first line, and lists the full text. Both are
    // filled together and share one index, the week.
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> lists;
    // Gives the diff that leads from the given week to the next. It reads week + 1, so the last
    // week can't be asked for: with four weeks, 0 to 2 are valid.
    std::string diffFrom(std::size_t week) const {
        return replacingDiff(lists[week], lines[week].size(), lists[week + 1], lines[week + 1]);
    }
};

Weeks fourWeeks() {
    const struct {
        const char *date;
        int day;
    } kDays[] = {{"Friday, December 18, 2026", 352},
                 {"Friday, December 25, 2026", 359},
                 {"Friday, January 1, 2027", 1},
                 {"Friday, January 8, 2027", 8}};
    Weeks weeks;
    std::vector<std::string> lines = kWeek1;
    // The lines are stored before a node is added, so week 0 is kWeek1 itself and the new node
    // shows from the next week on. Its number is 10 plus the day, for instance 362 after day 352
    // and 11 after day 1, so no two are alike and each diff reports one entry added.
    for (const auto &day : kDays) {
        weeks.lines.push_back(lines);
        weeks.lists.push_back(list(day.date, day.day, lines));
        lines.push_back("," + std::to_string(10 + day.day) + ",New,Berlin,Eve,49-30-555-0300,9600");
    }
    return weeks;
}

// -k keeps the newest lists, but never removes a list the run itself made,
// even one that falls outside the count kept (a week caught up with on the
// way): it goes next week; the nodediffs done with go now.
TEST(Update, NeverClearsAListThisRunMade) {
    const Weeks weeks = fourWeeks();
    TempDir dir;
    dir.write("NODELIST.352", weeks.lists[0]);
    dir.write("NODEDIFF.359", weeks.diffFrom(0));
    dir.write("NODEDIFF.001", weeks.diffFrom(1));
    Update run = update(dir, {"-q", "-k", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODELIST.001", "NODELIST.359"}));
    const std::string kept = " (kept NODELIST.001)\n";
    EXPECT_NE(run.err.find("NODELIST.352 removed" + kept), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("NODELIST.359 removed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("NODEDIFF.001 removed" + kept), std::string::npos) << run.err;
}

// A list whose first line names no network (";A  Nodelist for ...") is
// kept by -k, as it cannot be told for the network's: said once, but not
// when quiet, as every run keeps it.
TEST(Update, SaysWhichListItKeepsForItsFirstLine) {
    TempDir dir;
    dir.write("NODELIST.345", list("Friday, December 11, 2026", 345, kWeek1, ""));
    dir.write("NODELIST.352", kList1);
    Update run = update(dir, {"-k", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "NODELIST.352 is current: no nodediff applies to it\n"
                       "NODELIST.345 kept: its first line names no network\n");
    run = update(dir, {"-q", "-k", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.exists("NODELIST.345"));
}

// A packed nodediff's member: the first named as a nodediff, past what
// hubs pack beside it, else the first whose text is one.
TEST(Update, TakesThePackedNodediffsMemberByNameThenByText) {
    const std::string text = diff(kList1, kCommands);
    const struct {
        const char *title;
        std::vector<ArchiveMember> members;
    } cases[] = {
        {"FILE_ID.DIZ first",
         {{"FILE_ID.DIZ", "The week's nodediff\r\n", ""}, {"NODEDIFF.359", text, ""}}},
        {"a nodediff under a name of its own",
         {{"README.TXT", "Read me\r\n", ""}, {"WEEK51.TXT", text, ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        dir.write("NODELIST.352", kList1);
        writeArchive(Packing::Zip, dir.file("NODEDIFF.Z59"), c.members);
        Update run = update(dir, {"-q"});
        EXPECT_EQ(run.status, 0) << run.err;
        // The message names the archive, the file the user has in the directory, and not the
        // member that was taken from it.
        EXPECT_EQ(run.err.rfind("NODELIST.359 made from NODELIST.352 and NODEDIFF.Z59, CRC ", 0),
                  0u)
            << run.err;
        EXPECT_EQ(dir.read("NODELIST.359"), kList2);
    }
}

// Every nodediff that was not applied is said, after the steps that could
// be made, but for one already superseded; the status is then 2.
TEST(Update, SaysWhatWasNotApplied) {
    const Weeks weeks = fourWeeks();
    const std::string header = firstLine(weeks.lists[0]);
    const struct {
        const char *title;
        std::vector<std::pair<std::string, std::string>> files;
        int status;
        std::string err;
        // Empty stands for no list made; the loop then expects the directory to be unchanged.
        std::string made = ""; // the list made, if any
    } cases[] = {
        {"a gap in a chain of three weeks",
         {{"NODELIST.352", weeks.lists[0]},
          {"NODEDIFF.359", weeks.diffFrom(0)},
          {"NODEDIFF.008", weeks.diffFrom(2)}},
         2,
         "NODELIST.359 made from NODELIST.352 and NODEDIFF.359, CRC " +
             statedCrcOf(weeks.lists[1]) +
             " holds: 1 entry added, 0 entries removed, 0 entries changed\n"
             "NODEDIFF.008: applies to a list that is not here (NODELIST.001)\n",
         "NODELIST.359"},
        {"a nodediff already superseded",
         {{"NODELIST.359", weeks.lists[1]}, {"NODEDIFF.359", weeks.diffFrom(0)}},
         0,
         ""},
        {"cut inside its first line",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", header.substr(0, 40)}},
         2,
         "NODEDIFF.359: it ends inside its first line\n"},
        {"cut after its first line",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", header + "\r\n\x1a"}},
         2,
         "NODEDIFF.359: it ends after its first line\n"},
        {"a first command in small letters",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", header + "\r\nd1\r\nA1\r\n"}},
         2,
         "NODEDIFF.359: \"d1\" at line 2 is no command\n"},
        {"a first command with a blank after it",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", header + "\nD1 \nA1\n"}},
         2,
         "NODEDIFF.359: \"D1 \" at line 2 is no command\n"},
        {"an archive that is not read",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.A59", "\x60\xea" + std::string(40, 'x')}},
         2,
         "NODEDIFF.A59: ARJ archives are not read (passed over)\n"
         "NODEDIFF.A59: not applied (it cannot be read)\n"},
        {"a web page under a nodediff's name",
         {{"NODELIST.352", weeks.lists[0]},
          {"nodelist.d59", "<!DOCTYPE html>\n<html><body>Not Found</body></html>\n"}},
         2,
         "nodelist.d59: not a nodediff\n"},
        {"a line of text alone",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", "x"}},
         2,
         "NODEDIFF.359: not a nodediff\n"},
        {"a comment mark alone",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", ";"}},
         2,
         "NODEDIFF.359: not a nodediff\n"},
        {"a blank line",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", "\r\n"}},
         2,
         "NODEDIFF.359: not a nodediff\n"},
        {"a list under a nodediff's name",
         {{"NODELIST.352", weeks.lists[0]}, {"NODEDIFF.359", weeks.lists[1]}},
         2,
         "NODEDIFF.359: not a nodediff\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const auto &file : c.files)
            dir.write(file.first, file.second);
        // Taken before the run and then extended by the list made, if there is one. Files that
        // were applied or refused must all still be here, since without -k nothing is cleared.
        std::set<std::string> after = names(dir);
        if (!c.made.empty())
            after.insert(c.made);
        Update run = update(dir, {"-q"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(names(dir), after);
    }
}

// A CR LF copy and an LF copy of one nodediff are the same nodediff.
TEST(Update, TakesACrLfAndAnLfCopyOfOneDiffForOne) {
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    std::string text = diff(kList1, kCommands);
    dir.write("NODEDIFF.359", text);
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    dir.write("NODELIST.D59", text);
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("NODELIST.359 made from NODELIST.352 and NODEDIFF.359", 0), 0u)
        << run.err;
    EXPECT_EQ(dir.read("NODELIST.359"), kList2);
}

// An entry dropped and added back as it was, here or elsewhere in its
// net, is no change: it is neither counted nor written.
TEST(Update, CountsNoChangeForAnEntryAddedBackAsItWas) {
    std::vector<std::string> moved = kWeek1;
    // Turns the order of nodes 1, 2, 3 at indexes 3 to 5 into 2, 3, 1. The diff for it copies
    // three lines, drops node 1, copies the other two and adds node 1 at the end.
    std::rotate(moved.begin() + 3, moved.begin() + 4, moved.end()); // node 1 after node 3
    const struct {
        const char *title;
        std::vector<std::string> lines;
        std::vector<std::string> commands;
    } cases[] = {
        {"a block replaced by the same lines",
         kWeek1,
         {"C3", "D3", "A3", kWeek1[3], kWeek1[4], kWeek1[5]}},
        {"an entry that only moved", moved, {"C3", "D1", "C2", "A1", kWeek1[3]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const std::string made = list("Friday, December 25, 2026", 359, c.lines);
        // The first three entries replace the first line and are the same for both cases. The
        // case's own commands then account for the six lines left: C3 and D3 in one, C3, D1 and C2
        // in the other.
        std::vector<std::string> commands = {"D1", "A1", firstLine(made)};
        commands.insert(commands.end(), c.commands.begin(), c.commands.end());
        TempDir dir;
        dir.write("NODELIST.352", kList1);
        dir.write("NODEDIFF.359", diff(kList1, commands));
        Update run = update(dir, {"-j"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "NODELIST.359 made from NODELIST.352 and NODEDIFF.359, CRC " +
                               statedCrcOf(made) +
                               " holds: 0 entries added, 0 entries removed, 0 entries changed\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.read("NODELIST.359"), made);
    }
}

// A renumbered net: its nodes are removed under the old address and added
// under the new one, though the diff copies them.
TEST(Update, ReportsARenumberedNetsNodesUnderBothAddresses) {
    std::vector<std::string> lines = kWeek1;
    lines[2] = "Host,241,Berlin,Berlin,Host,49-30-555-0240,9600";
    const std::string made = list("Friday, December 25, 2026", 359, lines);
    TempDir dir;
    dir.write("NODELIST.352", kList1);
    dir.write("NODEDIFF.359",
              diff(kList1, {"D1", "A1", firstLine(made), "C2", "D1", "A1", lines[2], "C3"}));
    Update run = update(dir, {"-j"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("holds: 4 entries added, 4 entries removed, 0 entries changed\n"),
              std::string::npos)
        << run.err;
    std::vector<std::string> shown;
    for (const Json &change : parseJsonLines<Json>(run.out))
        shown.push_back(change["change"].get<std::string>() + " " +
                        change["address"].get<std::string>());
    EXPECT_EQ(shown,
              (std::vector<std::string>{"added 2:241/0", "added 2:241/1", "added 2:241/2",
                                        "added 2:241/3", "removed 2:240/0", "removed 2:240/1",
                                        "removed 2:240/2", "removed 2:240/3"}));
}

// A first line over 255 characters states its CRC at its end: the check
// and the update read it alike.
TEST(Update, ReadsALongFirstLineAsTheCheckDoes) {
    const std::string padding = " -- " + std::string(250, '~');
    auto longList = [&padding](const std::string &date, int day,
                               const std::vector<std::string> &lines) {
        std::string text = list(date, day, lines);
        // The text goes in before the " : " that leads to the CRC, which pushes the CRC past
        // character 255 while leaving it at the end of the line. The lines below don't change, so
        // the CRC that list() computed remains right.
        text.insert(text.find(" : "), padding);
        return text;
    };
    const std::string oldList = longList("Friday, December 18, 2026", 352, kWeek1);
    const std::string newList = longList("Friday, December 25, 2026", 359, kWeek2);
    // Makes sure that the padding really went into the first line; otherwise the test could pass
    // with an ordinary one.
    ASSERT_GT(firstLine(newList).size(), 300u);
    TempDir dir;
    dir.write("NODELIST.352", oldList);
    std::vector<std::string> commands = kCommands;
    commands[2] = firstLine(newList);
    dir.write("NODEDIFF.359", diff(oldList, commands));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("NODELIST.359"), newList);
    run = update(dir, {"-c"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "NODELIST.352: CRC " + statedCrcOf(oldList) + " holds\nNODELIST.359: CRC " +
                           statedCrcOf(newList) + " holds\n");
}

} // namespace
