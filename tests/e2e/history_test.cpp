// kelvra-history: weekly lists taken into one store, in any order, and
// asked what changed, when and who; each verb's answers and statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "call_shim.h"
#include "program_run.h"
#include "temp_dir.h"
#include "update_fixture.h"
#include "zip_writer.h"

namespace {

// Runs the kelvra-history program on small made-up lists in temporary directories and compares its
// exit status and output with exact text. The lists of kWeeks are written to a directory, a run of
// the add verb puts them into a store there, and later runs ask that store with node, changes,
// sysop, stats and list. Nothing but the store file carries over from one run to the next, so a
// test has to add its lists before it asks. The statuses expected are 0 for an answer, 1 for
// nothing found, 2 for a file or store that fails or is passed over, and 3 for wrong arguments.
ProgramResult history(const TempDir &dir, const std::vector<std::string> &arguments,
                      const RunOptions &options = {}) {
    return runProgramWith(KELVRA_HISTORY_PATH, "kelvra-history", arguments, dir.path(), options);
}

// A week of the made-up network Zeenet (zone 9): its file's name, its
// date and its text as distributed.
struct Week {
    // The date is written YYYY-MM-DD, the form the program prints and takes as an argument, so it
    // can be passed on as it stands.
    std::string name, date, text;
    // The same lines that went into text, kept apart so that a test can build the answer it
    // expects from the list verb without taking the file's text to pieces again.
    std::vector<std::string> lines;
};

// The three forms of the date have to agree, as nothing here derives one from another: day 6 gives
// the name ZEENET.006, and date and words must then both say January 6. The expected outputs show
// the name and the date side by side.
Week week(const char *date, const char *words, int day, const std::vector<std::string> &lines) {
    char name[16];
    // Seven characters, three digits and the closing null take 11 of the 16 bytes; %03d keeps the
    // leading zeros, so day 6 becomes 006.
    std::snprintf(name, sizeof name, "ZEENET.%03d", day);
    return {name, date, list(words, day, lines, "Zeenet"), lines};
}

// These lines must stay above kWeeks: namespace-scope strings of one file are built from the top
// down, and kWeeks copies them while it is being built. Their flags also decide the counts that
// HistoryStats expects, so a flag added here changes those numbers.
const std::string kZone = "Zone,9,Zee_ZC,Here,Zed_Coord,-Unpublished-,300,CM";
const std::string kRegion = "Region,9,Zee_RC,Here,Zed_Coord,-Unpublished-,300,CM";
// Has IBN without any address of its own. It therefore counts under IBN but not under Internet in
// the stats tests, where kFirst with its INA flag is the one that does.
const std::string kHost = "Host,1,Net_One,There,Ann_Host,-Unpublished-,300,CM,IBN";
const std::string kFirst =
    ",100,First_BBS,There,Bob_Sysop,-Unpublished-,300,CM,IBN,INA:first.example.org";
const std::string kSecond = ",101,Second_BBS,There,Cat_Sysop,-Unpublished-,300,CM";
const std::string kThird = ",102,Third_BBS,There,Bob_Sysop,-Unpublished-,300,CM,ITN";

// Four weeks: 9:1/100 changes twice, 9:1/101 goes and comes back, 9:1/102
// comes, and the second of the two lines of 9:9/0 (the Zone and the Region
// line) changes.
const std::vector<Week> kWeeks = {
    week("2023-01-06", "Friday, January 6, 2023", 6,
         {";S Zeenet", kZone, kRegion, kHost, kFirst, kSecond}),
    week("2023-01-13", "Friday, January 13, 2023", 13,
         {";S Zeenet", kZone, kRegion, kHost,
          ",100,First_BBS,There,Bob_Sysop,-Unpublished-,300,CM,IBN,ITN,INA:first.example.org",
          kSecond, kThird}),
    week("2023-01-20", "Friday, January 20, 2023", 20,
         {";S Zeenet", kZone, "Region,9,Zee_RC,Here,Zed_Coord,-Unpublished-,300,CM,XA", kHost,
          ",100,First_BBS,There,Bob_Sysop,-Unpublished-,300,CM,IBN,ITN,INA:first.example.org",
          kThird}),
    week("2023-01-27", "Friday, January 27, 2023", 27,
         {";S Zeenet", kZone, "Region,9,Zee_RC,Here,Zed_Coord,-Unpublished-,300,CM,XA", kHost,
          "Hub,100,First_BBS,There,Bob_Sysop,-Unpublished-,300,CM,IBN,ITN,INA:first.example.org",
          kSecond, kThird}),
};

// The numbers are places in kWeeks, 0 for January 6 up to 3 for January 27. The folder is put
// straight before the file name, so it must end in a slash.
void writeWeeks(const TempDir &dir, const std::vector<std::size_t> &weeks,
                const std::string &folder = "") {
    for (std::size_t i : weeks)
        dir.write(folder + kWeeks[i].name, kWeeks[i].text);
}

// Every answer the store gives, for comparing two stores.
std::string everyAnswer(const TempDir &dir) {
    // Status, output and errors all go into one string, so two stores also count as different when
    // a question merely fails in another way. There are 37 questions: 7 fixed ones, 10 about
    // nodes, 4 lists and 16 pairs of dates.
    std::string all;
    std::vector<std::vector<std::string>> questions = {
        {"stats"},   {"stats", "-j"},   {"sysop", ""},     {"sysop", "-j", "sysop"},
        {"changes"}, {"changes", "-j"}, {"changes", "9:1"}};
    for (const char *node : {"9:9/0", "9:1/0", "9:1/100", "9:1/101", "9:1/102@zeenet"}) {
        questions.push_back({"node", node});
        questions.push_back({"node", "-j", node});
    }
    for (const Week &week : kWeeks) {
        questions.push_back({"list", "zeenet", week.date});
        // Both loops run over all four weeks, so the pairs include a list against itself and a
        // newer list against an older one. Whatever the program says to those is compared as well.
        for (const Week &newer : kWeeks)
            questions.push_back({"changes", "-f", week.date, "-t", newer.date});
    }
    for (const auto &question : questions) {
        ProgramResult run = history(dir, question);
        all += std::to_string(run.status) + "\n" + run.out + run.err;
    }
    return all;
}

// What add prints when the four weeks come oldest first, with the counts taken against the list
// before. In the third week, for example, 9:1/101 is missing and the Region line has gained XA: 1
// removed, 1 changed. A change to kWeeks has to be carried over to these lines.
const char kAddedLines[] =
    "ZEENET.006 (zeenet, 2023-01-06): 5 entries, 5 added, 0 removed, 0 changed\n"
    "ZEENET.013 (zeenet, 2023-01-13): 6 entries, 1 added, 0 removed, 1 changed\n"
    "ZEENET.020 (zeenet, 2023-01-20): 5 entries, 0 added, 1 removed, 1 changed\n"
    "ZEENET.027 (zeenet, 2023-01-27): 6 entries, 1 added, 0 removed, 1 changed\n";

TEST(HistoryAdd, TakesEveryListOfTheDirectoryOldestFirst) {
    TempDir dir;
    // Written out of order, so that the order of the output cannot come from the order in which
    // the files were made.
    writeWeeks(dir, {3, 1, 0, 2});
    ProgramResult run = history(dir, {"add"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kAddedLines);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.exists("kelvra-history.sqlite"));

    // Taken again: passed over in silence.
    run = history(dir, {"add"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "No list taken: 4 found, 4 of them in the store already\n");
    // With -q the line about no list taken goes too. The line for a list that is taken still
    // comes, as LeavesTheStoreAsItWasWhenKilled expects it after add -q.
    run = history(dir, {"add", "-q"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");
}

TEST(HistoryAdd, WalksDirectoriesAndTakesPackedLists) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("archive/2023/old"));
    // The zip file's name differs from that of the list inside, and the expected line shows the
    // archive's path. The date comes out as January 6 all the same.
    dir.write("archive/2023/ZEENET.Z06", zipArchive({{"ZEENET.006", kWeeks[0].text}}));
    writeWeeks(dir, {1}, "archive/2023/");
    writeWeeks(dir, {2}, "archive/2023/old/");
    writeWeeks(dir, {3}, "archive/");
    // The expected order is a directory's own lists before those of its subdirectories, and by
    // date within one directory, so ZEENET.Z06 precedes ZEENET.013. The newest list thus comes
    // first and counts 6 added. ZEENET.006 then counts 5 added, because the store holds no earlier
    // list to compare it with.
    ProgramResult run = history(dir, {"add", "-d", "store.sqlite", "archive"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "archive/ZEENET.027 (zeenet, 2023-01-27): 6 entries, 6 added, 0 removed, 0 changed\n"
              "archive/2023/ZEENET.Z06 (zeenet, 2023-01-06): 5 entries, 5 added, 0 removed, 0 "
              "changed\n"
              "archive/2023/ZEENET.013 (zeenet, 2023-01-13): 6 entries, 1 added, 0 removed, 1 "
              "changed\n"
              "archive/2023/old/ZEENET.020 (zeenet, 2023-01-20): 5 entries, 0 added, 1 removed, "
              "1 changed\n");
    EXPECT_EQ(run.err, "");
    // A file named takes that list alone; one that is none is said.
    dir.write("notes.txt", "no list\n");
    // A second store, still empty, so that the 6 entries of ZEENET.013 all count as added and
    // nothing taken by the run above plays a part.
    run = history(dir, {"add", "-d", "other.sqlite", "archive/2023/ZEENET.013", "notes.txt"});
    // One file passed over makes the status 2 although the other list was taken: the status tells
    // of the failure, the output of the success.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out,
              "archive/2023/ZEENET.013 (zeenet, 2023-01-13): 6 entries, 6 added, 0 removed, 0 "
              "changed\n");
    EXPECT_EQ(run.err, "notes.txt: not a nodelist (passed over)\n");
}

// Any order, and a week missing taken later: every answer is the same as
// if the lists had come oldest first.
TEST(HistoryOrder, AnswersAlikeWhateverOrderTheListsCameIn) {
    TempDir oldestFirst;
    writeWeeks(oldestFirst, {0, 1, 2, 3});
    ASSERT_EQ(history(oldestFirst, {"add", "-q"}).status, 0);
    // The answers are compared and not the store files, whose bytes may well differ with the order
    // of writing.
    const std::string expected = everyAnswer(oldestFirst);
    // Newest first, then three mixed orders. In {1, 3, 0, 2}, for example, the third run puts a
    // list before all those held and the fourth puts one between two that are held.
    const std::vector<std::vector<std::size_t>> orders = {
        {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}, {0, 3, 1, 2}};
    for (const auto &order : orders) {
        TempDir dir;
        writeWeeks(dir, {0, 1, 2, 3});
        std::string trace;
        for (std::size_t i : order) {
            trace += kWeeks[i].name + " ";
            // One run for one list. A single run over the directory would sort the lists by date
            // itself, and the order under test would be lost.
            ProgramResult run = history(dir, {"add", "-q", kWeeks[i].name});
            ASSERT_EQ(run.status, 0) << run.err;
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(everyAnswer(dir), expected);
    }
}

TEST(HistoryNode, TellsEachEventOfAnEntry) {
    TempDir dir;
    writeWeeks(dir, {0, 1, 2, 3});
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    // The week of January 20 gives no line for 9:1/100, since its entry is the same as a week
    // before: events are listed, not weeks. An address that no list held ends with status 1 and no
    // message, while 9:1, a net without a node number, is refused with status 3.
    const RunCase kCases[] = {
        {"changed twice",
         {"node", "9:1/100"},
         0,
         "2023-01-06  ZEENET.006  added    9:1/100@zeenet  First BBS, There, Bob Sysop\n"
         "2023-01-13  ZEENET.013  changed  9:1/100@zeenet  Flags "
         "CM,IBN,ITN,INA:first.example.org (was CM,IBN,INA:first.example.org)\n"
         "2023-01-27  ZEENET.027  changed  9:1/100@zeenet  Status Hub (was ordinary)\n",
         ""},
        {"removed and added back",
         {"node", "9:1/101@zeenet"},
         0,
         "2023-01-06  ZEENET.006  added    9:1/101@zeenet  Second BBS, There, Cat Sysop\n"
         "2023-01-20  ZEENET.020  removed  9:1/101@zeenet\n"
         "2023-01-27  ZEENET.027  added    9:1/101@zeenet  Second BBS, There, Cat Sysop\n",
         ""},
        {"two entries of one address",
         {"node", "9:9/0"},
         0,
         "2023-01-06  ZEENET.006  added    9:9/0@zeenet  Zee ZC, Here, Zed Coord\n"
         "2023-01-06  ZEENET.006  added    9:9/0@zeenet  Zee RC, Here, Zed Coord\n"
         "2023-01-20  ZEENET.020  changed  9:9/0@zeenet  Flags CM,XA (was CM)\n",
         ""},
        {"no list held it", {"node", "9:1/999"}, 1, "", ""},
        {"another network", {"node", "9:1/100@fidonet"}, 1, "", ""},
        {"not a node", {"node", "9:1"}, 3, "", "9:1: Invalid address format\n"},
    };
    for (const RunCase &row : kCases)
        expectRun(KELVRA_HISTORY_PATH, "kelvra-history", row, dir.path());

    ProgramResult run = history(dir, {"node", "-j", "9:1/100"});
    ASSERT_EQ(run.status, 0);
    std::vector<nlohmann::json> events;
    // The -j output is one JSON object to a line and not one document, so it is cut at the line
    // ends and parsed piece by piece. Text after the last line end would be left out.
    for (std::size_t from = 0, at; (at = run.out.find('\n', from)) != std::string::npos;
         from = at + 1)
        events.push_back(nlohmann::json::parse(run.out.substr(from, at - from)));
    // Has to stop the test when it fails, as the lines below reach into events by number.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["date"], "2023-01-06");
    EXPECT_EQ(events[0]["list"], "ZEENET.006");
    EXPECT_EQ(events[0]["domain"], "zeenet");
    EXPECT_EQ(events[0]["address"], "9:1/100");
    EXPECT_EQ(events[0]["event"], "added");
    EXPECT_EQ(events[0]["entry"]["name"], "First BBS");
    EXPECT_FALSE(events[0].contains("was"));
    // The "was" object holds the old values of the changed fields alone: the flags here, the kind
    // in the next event. The first event, an addition, has no "was" at all. An ordinary node's
    // kind is the empty string.
    EXPECT_EQ(events[1]["was"],
              nlohmann::json::parse(R"({"flags":["CM","IBN","INA:first.example.org"]})"));
    EXPECT_EQ(events[2]["entry"]["kind"], "Hub");
    EXPECT_EQ(events[2]["was"], nlohmann::json::parse(R"({"kind":""})"));
}

// A week the store does not hold removes nothing; taken later, it tells
// what changed in it.
TEST(HistoryNode, AWeekNotHeldRemovesNothing) {
    TempDir dir;
    // ZEENET.020 is left out, the one week without 9:1/101. The three lists taken all have that
    // node, so its history is a single addition.
    writeWeeks(dir, {0, 1, 3});
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    ProgramResult run = history(dir, {"node", "9:1/101"});
    EXPECT_EQ(run.out,
              "2023-01-06  ZEENET.006  added    9:1/101@zeenet  Second BBS, There, Cat Sysop\n");
    writeWeeks(dir, {2});
    run = history(dir, {"add", "ZEENET.020"});
    // The counts compare the new list with the one before it, ZEENET.013. That 9:1/101 now counts
    // as added again on January 27 does not show here, only in the answer to node below.
    EXPECT_EQ(run.out,
              "ZEENET.020 (zeenet, 2023-01-20): 5 entries, 0 added, 1 removed, 1 changed\n");
    run = history(dir, {"node", "9:1/101"});
    EXPECT_EQ(run.out,
              "2023-01-06  ZEENET.006  added    9:1/101@zeenet  Second BBS, There, Cat Sysop\n"
              "2023-01-20  ZEENET.020  removed  9:1/101@zeenet\n"
              "2023-01-27  ZEENET.027  added    9:1/101@zeenet  Second BBS, There, Cat Sysop\n");
}

TEST(HistoryChanges, TellsWhatChangedBetweenTwoLists) {
    TempDir dir;
    writeWeeks(dir, {0, 1, 2, 3});
    // A second network in the same store. Its two lists differ in one name, and their dates are
    // also dates of Zeenet lists, so the cases below can show that the networks are compared
    // apart.
    dir.write("NODELIST.013", list("Friday, January 13, 2023", 13,
                                   {"Zone,2,Zc,Here,Zed,1-555-0100,9600",
                                    "Host,5020,Moscow,Here,Nc,1-555-0110,9600",
                                    ",1042,Old_Name,Moscow,Ivan,1-555-0111,9600"}));
    dir.write("NODELIST.020", list("Friday, January 20, 2023", 20,
                                   {"Zone,2,Zc,Here,Zed,1-555-0100,9600",
                                    "Host,5020,Moscow,Here,Nc,1-555-0110,9600",
                                    ",1042,New_Name,Moscow,Ivan,1-555-0111,9600"}));
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    const char kFidoTitle[] = "fidonet: NODELIST.013 (2023-01-13) to NODELIST.020 (2023-01-20): "
                              "0 entries added, 0 entries removed, 1 entry changed\n"
                              "changed 2:5020/1042@fidonet  BBS Name New Name (was Old Name)\n";
    // A date given picks the newest list on or before it: -f 2023-01-12 picks ZEENET.006. With -t
    // alone the older side is the list before, so -t 2023-01-20 compares it with ZEENET.013, and
    // -t 2023-01-06 has nothing to compare with and ends with status 1. An address narrows the
    // counts in the title too: for 9:1 the changed Region line is not counted.
    const RunCase kCases[] = {
        {"the two newest of each network",
         {"changes"},
         0,
         std::string(kFidoTitle) +
             "zeenet: ZEENET.020 (2023-01-20) to ZEENET.027 (2023-01-27): 1 entry added, 0 "
             "entries removed, 1 entry changed\n"
             "changed 9:1/100@zeenet  Status Hub (was ordinary)\n"
             "added   9:1/101@zeenet  Second BBS, There, Cat Sysop\n",
         ""},
        {"from one list to another",
         {"changes", "-f", "2023-01-12", "-t", "2023-01-20", "9"},
         0,
         "zeenet: ZEENET.006 (2023-01-06) to ZEENET.020 (2023-01-20): 1 entry added, 1 entry "
         "removed, 2 entries changed\n"
         "changed 9:9/0@zeenet  Flags CM,XA (was CM)\n"
         "changed 9:1/100@zeenet  Flags CM,IBN,ITN,INA:first.example.org (was "
         "CM,IBN,INA:first.example.org)\n"
         "added   9:1/102@zeenet  Third BBS, There, Bob Sysop\n"
         "removed 9:1/101@zeenet  Second BBS, There, Cat Sysop\n",
         ""},
        {"one net's report",
         {"changes", "-t", "2023-01-20", "9:1@zeenet"},
         0,
         "zeenet: ZEENET.013 (2023-01-13) to ZEENET.020 (2023-01-20): 0 entries added, 1 entry "
         "removed, 0 entries changed\n"
         "removed 9:1/101@zeenet  Second BBS, There, Cat Sysop\n",
         ""},
        {"one network's", {"changes", "2@fidonet"}, 0, kFidoTitle, ""},
        {"no two lists", {"changes", "-t", "2023-01-06"}, 1, "", ""},
        {"an address that is none", {"changes", "9:x"}, 3, "", "9:x: Invalid address format\n"},
    };
    for (const RunCase &row : kCases)
        expectRun(KELVRA_HISTORY_PATH, "kelvra-history", row, dir.path());
    // A date that is none is said before the usage.
    ProgramResult run = history(dir, {"changes", "-f", "2023-02-30"});
    EXPECT_EQ(run.status, 3);
    // rfind with position 0 can match at the start alone, so this asks whether the errors begin
    // with the text. The rest of the usage is left open, and its wording can change without
    // breaking the test.
    EXPECT_EQ(
        run.err.rfind("2023-02-30: Invalid date (YYYY-MM-DD)\n Usage: kelvra-history changes", 0),
        0u);
}

TEST(HistorySysop, FindsEveryAddressASysopRan) {
    TempDir dir;
    writeWeeks(dir, {0, 1, 2, 3});
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    // Part of a name is enough: cat finds Cat Sysop. The two dates are the first and the last list
    // with the entry and do not promise the weeks between: 9:1/101 shows January 6 to January 27
    // although the list of January 20 lacks it.
    const RunCase kCases[] = {
        {"letter case aside, _ as a blank",
         {"sysop", "bob_SYSOP"},
         0,
         "9:1/100@zeenet  2023-01-06 to 2023-01-27  First BBS  Bob Sysop\n"
         "9:1/102@zeenet  2023-01-13 to 2023-01-27  Third BBS  Bob Sysop\n",
         ""},
        {"a sysop gone",
         {"sysop", "cat"},
         0,
         "9:1/101@zeenet  2023-01-06 to 2023-01-27  Second BBS  Cat Sysop\n",
         ""},
        {"none", {"sysop", "nobody"}, 1, "", ""},
        {"no text", {"sysop"}, 3, "", ""},
    };
    for (const RunCase &row : kCases) {
        SCOPED_TRACE(row.title);
        ProgramResult run = history(dir, row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, row.out);
        // For status 3 the table states no error text, so the errors are not compared there.
        if (row.status != 3) {
            EXPECT_EQ(run.err, row.err);
        }
    }
    ProgramResult run = history(dir, {"sysop", "-j", "cat"});
    // The whole output is parsed at once, which works because cat matches a single entry. A second
    // match would add a second object, and parse would throw.
    nlohmann::json match = nlohmann::json::parse(run.out);
    EXPECT_EQ(match["first"], "2023-01-06");
    EXPECT_EQ(match["last"], "2023-01-27");
    EXPECT_EQ(match["entry"]["sysop"], "Cat Sysop");
}

TEST(HistoryStats, CountsEveryListsEntries) {
    TempDir dir;
    writeWeeks(dir, {0, 2});
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    // In the second list kFirst has gained ITN and kThird brings another, so ITN goes from 0 to 2,
    // while Internet stays at 1 for the one line with an INA address. Asking for 9:1 drops the
    // Zone and the Region line: 5 entries become 3.
    const RunCase kCases[] = {
        {"every list",
         {"stats"},
         0,
         "2023-01-06  zeenet  ZEENET.006  5 entries  Zone 1  Region 1  Host 1  Hub 0  Pvt 0  "
         "Hold 0  Down 0  ordinary 2  IBN 2  ITN 0  IFC 0  Internet 1\n"
         "2023-01-20  zeenet  ZEENET.020  5 entries  Zone 1  Region 1  Host 1  Hub 0  Pvt 0  "
         "Hold 0  Down 0  ordinary 2  IBN 2  ITN 2  IFC 0  Internet 1\n",
         ""},
        {"one net",
         {"stats", "9:1"},
         0,
         "2023-01-06  zeenet  ZEENET.006  3 entries  Zone 0  Region 0  Host 1  Hub 0  Pvt 0  "
         "Hold 0  Down 0  ordinary 2  IBN 2  ITN 0  IFC 0  Internet 1\n"
         "2023-01-20  zeenet  ZEENET.020  3 entries  Zone 0  Region 0  Host 1  Hub 0  Pvt 0  "
         "Hold 0  Down 0  ordinary 2  IBN 2  ITN 2  IFC 0  Internet 1\n",
         ""},
        {"another network", {"stats", "9@fidonet"}, 1, "", ""},
    };
    for (const RunCase &row : kCases)
        expectRun(KELVRA_HISTORY_PATH, "kelvra-history", row, dir.path());
    ProgramResult run = history(dir, {"stats", "-j", "9:9"});
    // One object comes for each list, oldest first. Just the first line is parsed, that of
    // ZEENET.006.
    nlohmann::json counts = nlohmann::json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(counts["entries"], 2);
    EXPECT_EQ(counts["Zone"], 1);
    EXPECT_EQ(counts["Region"], 1);
    EXPECT_EQ(counts["list"], "ZEENET.006");
}

// A line's first 255 characters are its entry: an Internet flag that they
// cut is no address (what is left of IBN:cut.example.org would be a host
// name still), as pinta -j's "internet" has none.
TEST(HistoryStats, CountsNoAddressThatTheLinesLimitCuts) {
    const std::string start = ",100,Long_BBS,There,Bob_Sysop,-Unpublished-,300,CM,U";
    const std::string flag = ",IBN:cut.example.org";
    // The start is 52 characters long, so 193 times x fill it up to 245, and the flag's 20 make
    // 265. The limit of 255 keeps ten of those, ",IBN:cut.e". The line therefore still counts
    // under IBN, but not under Internet.
    const std::string line = start + std::string(245 - start.size(), 'x') + flag;
    TempDir dir;
    const Week cut = week("2023-01-06", "Friday, January 6, 2023", 6, {kZone, line});
    dir.write(cut.name, cut.text);
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    ProgramResult run = history(dir, {"stats"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2023-01-06  zeenet  ZEENET.006  2 entries  Zone 1  Region 0  Host 0  "
                       "Hub 0  Pvt 0  Hold 0  Down 0  ordinary 1  IBN 1  ITN 0  IFC 0  "
                       "Internet 0\n");
}

// list gives back every line that is no comment, as it stood.
TEST(HistoryList, GivesEachListsLinesByteForByte) {
    // Longer than a 16-bit length can tell (65535), so a line whose length were kept in 16 bits
    // would come back cut.
    const std::string longFlags(70000, 'X');
    const std::string body = ";A Zeenet Nodelist for Friday, January 6, 2023 -- Day number 006 : ";
    // Each line holds something that careless reading would lose: a CR in the middle, an empty
    // line, a null character, a 70000-character flag, a \x1a inside a line, and blanks at both
    // ends. The line with the null states its length, 45, because a string built from the bare
    // literal would end at the null, after 10 characters.
    const std::vector<std::string> lines = {
        ";S comment",
        "Zone,9,Zee\r_ZC,Here,Zed,-Unpublished-,300,CM",
        "",
        std::string("Host,1,Nul\0Net,There,Ann,-Unpublished-,300,CM", 45),
        ",1,Long,There,Ann,-Unpublished-,300," + longFlags,
        ",2,Mark\x1aInside,There,Ann,-Unpublished-,300,CM",
        "  ,3,Blanks_Before,There,Ann,-Unpublished-,300,CM  ",
        ",4,Last,There,Ann,-Unpublished-,300,CM"};
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    // Both characters of the last CR LF are taken off, so the last line runs straight into the
    // \x1a that the first form adds as its end.
    text.pop_back(); // the last line without its LF: its CR is a character of it
    text.pop_back();
    std::string lfOnly;
    for (const std::string &line : lines)
        lfOnly += line + "\n";
    // Both forms hold the same lines and must give the same answer. The first ends in \x1a
    // characters with a CR LF among them, none of which may come back as part of a line.
    const struct {
        const char *title;
        std::string bodyText;
        std::string end;
    } kForms[] = {{"CR LF, no last line end", text, "\x1a\r\n\x1a\x1a"}, {"LF alone", lfOnly, ""}};
    for (const auto &form : kForms) {
        SCOPED_TRACE(form.title);
        TempDir dir;
        // Its CRC is not the one stated: -f takes it all the same.
        dir.write("ZEENET.006", body + "00000\r\n" + form.bodyText + form.end);
        ProgramResult run = history(dir, {"add", "-f"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string expected;
        for (std::size_t i = 1; i < lines.size(); ++i)
            expected += lines[i] + "\n";
        run = history(dir, {"list", "zeenet", "2023-01-06"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, expected);
    }
    TempDir dir;
    writeWeeks(dir, {0, 2});
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    // The store holds January 6 and January 20, so a question for January 19 gets the list of
    // January 6. The network's name may be written in capitals. The date 2023-1-20 is refused
    // because its month has one digit.
    const RunCase kCases[] = {
        {"on or before",
         {"list", "ZEENET", "2023-01-19"},
         0,
         kZone + "\n" + kRegion + "\n" + kHost + "\n" + kFirst + "\n" + kSecond + "\n",
         ""},
        {"before the first", {"list", "zeenet", "2023-01-05"}, 1, "", ""},
        {"no such network", {"list", "fidonet", "2023-01-20"}, 1, "", ""},
        {"a date that is none",
         {"list", "zeenet", "2023-1-20"},
         3,
         "",
         "2023-1-20: Invalid date (YYYY-MM-DD)\n"},
    };
    for (const RunCase &row : kCases)
        expectRun(KELVRA_HISTORY_PATH, "kelvra-history", row, dir.path());
}

// A node added right after the Host line week after week, and one moved:
// each list's lines come back in its order, when its places between the
// same two lines run out (and are dealt anew) too, in any order taken.
TEST(HistoryList, KeepsEachListsOrderWeekAfterWeek) {
    const int kWeeksTaken = 24;
    std::vector<Week> weeks;
    // No Region line here, so place 2 is the one right after the Host line, where both the new
    // nodes and the moved lines go.
    std::vector<std::string> lines = {kZone, kHost, kFirst, kSecond};
    for (int i = 0; i < kWeeksTaken; ++i) {
        // The new line goes into the same gap week after week, between the Host line and whatever
        // followed it before. That is what uses up the places there.
        lines.insert(lines.begin() + 2,
                     "," + std::to_string(200 + i) + ",New_BBS,There,Dan,-Unpublished-,300,CM");
        // Happens for i = 4, 9, 14 and 19. At i = 4 the last line is kSecond, which then stands
        // right after the Host line, before the node 204 added in the same week.
        if (i % 5 == 4)
            std::rotate(lines.begin() + 2, lines.end() - 1, lines.end()); // the last moved first
        char words[48];
        std::snprintf(words, sizeof words, "Friday, March %d, 2023", 1 + i);
        char date[16];
        std::snprintf(date, sizeof date, "2023-03-%02d", 1 + i);
        // The lists are a day apart, March 1 being day 60 of 2023, so i = 4 gives ZEENET.064 of
        // 2023-03-05. The week takes its own copy of lines, which goes on changing in this loop.
        weeks.push_back(week(date, words, 60 + i, lines));
    }
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "newest first" : "oldest first");
        TempDir dir;
        for (int i = 0; i < kWeeksTaken; ++i) {
            // Going backwards, each list is older than all that the store holds, so lines have to
            // be fitted in from the other side.
            const Week &taken = weeks[static_cast<std::size_t>(reversed ? kWeeksTaken - 1 - i : i)];
            dir.write(taken.name, taken.text);
            ASSERT_EQ(history(dir, {"add", "-q", taken.name}).status, 0);
        }
        // Asked after all 24 lists are in, so a place dealt anew for a later list must not have
        // upset the order of an earlier one.
        for (const Week &taken : weeks) {
            std::string expected;
            for (const std::string &line : taken.lines)
                expected += line + "\n";
            EXPECT_EQ(history(dir, {"list", "zeenet", taken.date}).out, expected) << taken.date;
        }
        // In this week 9:1/101 also moved to right after the Host line. The report counts just the
        // added 9:1/204, so a line that merely changes its place is no change.
        ProgramResult run = history(dir, {"changes", "-t", weeks[4].date});
        EXPECT_EQ(run.out, "zeenet: ZEENET.063 (2023-03-04) to ZEENET.064 (2023-03-05): 1 entry "
                           "added, 0 entries removed, 0 entries changed\n"
                           "added   9:1/204@zeenet  New BBS, There, Dan\n");
    }
}

TEST(HistoryAdd, PassesOverAListWhoseCrcFailsUnlessTold) {
    TempDir dir;
    std::string text = kWeeks[0].text;
    // Nine characters for nine: the text keeps its length and its first line, and with that the
    // stated CRC, which no longer fits what follows.
    text.replace(text.find("First_BBS"), 9, "Edited_BB");
    dir.write("ZEENET.006", text);
    const std::string stated = statedCrcOf(text);
    ProgramResult run = history(dir, {"add"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "No list taken: 1 found, 0 of them in the store already\n");
    char computed[8];
    // The CRC is taken over what follows the first line, without the text's last character. It has
    // at most five digits, so the buffer of 8 is enough, and %05u keeps leading zeros as the
    // message does.
    std::string rest = text.substr(text.find('\n') + 1);
    std::snprintf(computed, sizeof computed, "%05u", crc16(rest.substr(0, rest.size() - 1)));
    EXPECT_EQ(run.err, "ZEENET.006: CRC fails: stated " + stated + ", computed " + computed +
                           " (passed over)\n");
    // Status 1 means that the store was opened and holds nothing to count. A store that does not
    // exist gives status 2 in the cases of HistoryStatuses.
    EXPECT_EQ(history(dir, {"stats"}).status, 1);
    run = history(dir, {"add", "-f"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "ZEENET.006 (zeenet, 2023-01-06): 5 entries, 5 added, 0 removed, 0 changed\n");
    EXPECT_EQ(run.err, "");
}

TEST(HistoryAdd, RefusesAnotherListOfADateItHolds) {
    TempDir dir;
    writeWeeks(dir, {0});
    ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
    TempDir other;
    // The same date, other entries.
    other.write("ZEENET.006", list("Friday, January 6, 2023", 6, {kZone, kHost}, "Zeenet"));
    ProgramResult run =
        history(dir, {"add", "-d", "kelvra-history.sqlite", other.file("ZEENET.006")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, other.file("ZEENET.006") +
                           ": the store holds another zeenet list of 2023-01-06, ZEENET.006, with "
                           "other entries (passed over)\n");
    // The same entries under another header and name: the list it holds.
    other.write("ZEENET.006", kWeeks[0].text);
    run = history(dir, {"add", "-q", other.file("ZEENET.006")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");
}

// Killed while a list is being written into the store, the store is as it
// was before that list, and the next run takes it.
TEST(HistoryAdd, LeavesTheStoreAsItWasWhenKilled) {
    // What an undisturbed run over both lists leaves behind, for comparison with the stores whose
    // second list was interrupted and taken again.
    TempDir reference;
    writeWeeks(reference, {0, 1});
    ASSERT_EQ(history(reference, {"add", "-q"}).status, 0);
    // The number of the pwrite64 call at which the run is killed, to catch it early and late in
    // its writing. The run has to make at least 8 such calls: with fewer the last kill would not
    // happen and the status check below would fail.
    for (int write : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(write);
        TempDir dir;
        writeWeeks(dir, {0});
        ASSERT_EQ(history(dir, {"add", "-q"}).status, 0);
        // Must be asked before the second run, while the store holds the first list alone.
        const std::string before = everyAnswer(dir);
        writeWeeks(dir, {1});
        RunOptions options;
        options.environment =
            callShimEnvironment(dir.file("calls.log"), "pwrite64:KILL:" + std::to_string(write));
        ProgramResult run = history(dir, {"add", "-q", kWeeks[1].name}, options);
        // A death by signal is reported the way a shell does it, as 128 plus the signal's number:
        // 137 for SIGKILL. This also proves that the kill took place.
        EXPECT_EQ(run.status, 128 + SIGKILL);
        // These questions are the first to open the store after the kill, so they also check that
        // it can be read without another add coming first.
        EXPECT_EQ(everyAnswer(dir), before);
        run = history(dir, {"add", "-q"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out,
                  "ZEENET.013 (zeenet, 2023-01-13): 6 entries, 1 added, 0 removed, 1 changed\n");
        EXPECT_EQ(everyAnswer(dir), everyAnswer(reference));
    }
}

// Two runs at once into one store both finish.
TEST(HistoryAdd, TwoRunsAtOnceBothFinish) {
    TempDir dir;
    // The two runs get alternate weeks, January 6 and 20 against January 13 and 27, so each has to
    // fit lists in between those of the other.
    writeWeeks(dir, {0, 2}, "");
    std::filesystem::create_directories(dir.file("more"));
    writeWeeks(dir, {1, 3}, "more/");
    const std::string program = KELVRA_HISTORY_PATH;
    // Both runs start in the background and the shell waits for each by its process number. The
    // first status is saved in x before the second wait overwrites it, and echo must follow that
    // wait directly, as $? is the status of the command just before.
    const std::string script = "'" + program +
                               "' add -q -d s.sqlite ZEENET.006 ZEENET.020 & a=$!; '" + program +
                               "' add -q -d s.sqlite more & b=$!; wait $a; x=$?; wait $b; "
                               "echo $x $?";
    // How the two runs overlap differs from one time to the next, so one round would prove little.
    // The store is removed first, so that every round starts from nothing.
    for (int round = 0; round < 5; ++round) {
        std::filesystem::remove(dir.file("s.sqlite"));
        ProgramResult run = runProgram("/bin/sh", "sh", {"-c", script}, dir.path());
        // The runs print their own lines for the lists they take, in no fixed order, so just the
        // last four characters are compared: the two statuses and the line end.
        EXPECT_EQ(run.out.substr(run.out.size() - 4), "0 0\n") << run.out << run.err;
        ProgramResult stats = history(dir, {"stats", "-d", "s.sqlite"});
        // stats prints one line for each list held, so four lines mean that neither run lost a
        // list of the other.
        EXPECT_EQ(std::count(stats.out.begin(), stats.out.end(), '\n'), 4);
    }
}

TEST(HistoryStatuses, SayUsageAndFailures) {
    TempDir dir;
    writeWeeks(dir, {0});
    dir.write("not-a-store", "just text, long enough to be no database at all............\n");
    // A directory named but missing is a failure with status 2, and so is a missing store when a
    // question is asked: asking does not make one. The text "file is not a database" is SQLite's
    // own message. The option -q belongs to add, so node refuses it with status 3.
    const RunCase kCases[] = {
        {"no list to take",
         {"add", "-d", "s.sqlite", "empty"},
         2,
         "",
         "empty: No such file or directory\n"},
        {"no store",
         {"node", "9:1/100"},
         2,
         "",
         "kelvra-history.sqlite: No such file or directory\n"},
        {"no store of ours",
         {"stats", "-d", "not-a-store"},
         2,
         "",
         "not-a-store: file is not a database\n"},
        {"no verb", {"take"}, 3, "", ""},
        {"list without a date", {"list", "zeenet"}, 3, "", ""},
        {"an option of another verb", {"node", "-q", "9:1/100"}, 3, "", ""},
    };
    for (const RunCase &row : kCases) {
        SCOPED_TRACE(row.title);
        ProgramResult run = history(dir, row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, row.out);
        // The cases with status 3 leave the error text blank in the table, and for them it is not
        // compared.
        if (!row.err.empty()) {
            EXPECT_EQ(run.err, row.err);
        }
    }
    TempDir empty;
    // Without a name add looks through the current directory. Finding nothing there gives status
    // 1, unlike the directory named but missing above, which gives 2.
    ProgramResult run = history(empty, {"add"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "No matching nodelist found\n");
    // Works in a directory without a store, as the version is told without opening one.
    run = history(empty, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kelvra-history 0.91\n");
}

} // namespace
