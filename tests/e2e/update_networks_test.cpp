// kelvra-update over a whole directory: every network's lists brought up to
// date in one run and checked, statuses plain for cron, old weeks cleared on
// request, and the week's changes in words.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "call_shim.h"
#include "program_run.h"
#include "temp_dir.h"
#include "update_fixture.h"

namespace {

// Weeks of one network's list, a node more each week, and the nodediff
// from each week to the next.
struct Chain {
    // The stem is what file names begin with, NODELIST or tqwnet; network is the name passed to
    // list() and written in the ";S" line. The two differ for FidoNet, so neither can stand in for
    // the other.
    std::string stem, network;
    // lines, lists and days run in parallel, one element a week, oldest first. lines[week] is what
    // list() was given to build the full text lists[week], and days[week] is the number in its
    // file name.
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> lists;
    std::vector<int> days;

    // Pads the day to three digits, so week 0 of kFido is NODELIST.338 and a day 5 would end in
    // ".005".
    std::string name(std::size_t week) const {
        char extension[8];
        std::snprintf(extension, sizeof extension, ".%03d", days[week]);
        return stem + extension;
    }
    // The nodediff that makes week from the week before it.
    std::string diffTo(std::size_t week) const {
        // Needs week to be at least 1: week 0 has nothing before it, and week - 1 on an unsigned
        // index would wrap round to a huge one.
        return replacingDiff(lists[week - 1], lines[week - 1].size(), lists[week], lines[week]);
    }
};

// A week's date in words and the same date as the day of the year. The two are written by hand and
// must agree: December 4, 2026 is day 338.
struct Day {
    const char *date;
    int day;
};

// Builds the weeks in the order given. The days must rise from one to the next, as they name the
// files and number the added nodes.
Chain chainOf(const std::string &stem, const std::string &network, int zone,
              const std::vector<Day> &days) {
    Chain chain = {stem, network, {}, {}, {}};
    // The entries of week 0: a zone, net 10 and its node 1. "Ann" is looked up by
    // ChecksTheListsOfEveryNetwork, which edits it, so it has to stay in the first match's place.
    std::vector<std::string> lines = {
        ";S " + network + " test list",
        "Zone," + std::to_string(zone) + ",Zone,Here,Zc,1-555-0100,9600",
        "Host,10,Net,Here,Nc,1-555-0110,9600", ",1,First,Here,Ann,1-555-0111,9600"};
    for (const Day &day : days) {
        chain.lines.push_back(lines);
        chain.lists.push_back(list(day.date, day.day, lines, network));
        chain.days.push_back(day.day);
        // Added only after this week's list is stored, so the node appears a week later than the
        // day it is numbered by: NODELIST.338 has no node 338, and NODELIST.345 is the first with
        // it. The one line more each week is what stepLine counts on.
        lines.push_back("," + std::to_string(day.day) + ",Node_" + std::to_string(day.day) +
                        ",Here,Sysop,1-555-0112,9600");
    }
    return chain;
}

// Weeks 0 to 3 are days 338, 345, 352 and 359. Most tests below start from week 2 as the list in
// hand and expect week 3 to be made from it.
const Chain kFido = chainOf("NODELIST", "FidoNet", 2,
                            {{"Friday, December 4, 2026", 338},
                             {"Friday, December 11, 2026", 345},
                             {"Friday, December 18, 2026", 352},
                             {"Friday, December 25, 2026", 359}});
// Its weeks fall two days before FidoNet's, so no list of the two shares a day number. Its
// nodediffs are named in the tests by the last two digits of the day: tqwnet.d57 makes tqwnet.357.
const Chain kTqw = chainOf("tqwnet", "tqwnet", 1337,
                           {{"Wednesday, December 2, 2026", 336},
                            {"Wednesday, December 9, 2026", 343},
                            {"Wednesday, December 16, 2026", 350},
                            {"Wednesday, December 23, 2026", 357}});

// Looks at the top level alone: a subdirectory such as "kept" counts as one name, and what is in
// it is not seen. A set is used because a directory is read in no fixed order.
std::set<std::string> names(const TempDir &dir) {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        found.insert(entry.path().filename().string());
    return found;
}

// "NAME made from OLD and DIFF, CRC ..." for the step that makes week.
std::string stepLine(const Chain &chain, std::size_t week, const std::string &diffName,
                     const char *made = "made") {
    // The counts are fixed text, true only because chainOf adds one node a week and alters nothing
    // else. The week must be at least 1. A dry run passes "would be made" for made; the rest of
    // the line is the same.
    return chain.name(week) + " " + made + " from " + chain.name(week - 1) + " and " + diffName +
           ", CRC " + statedCrcOf(chain.lists[week]) +
           " holds: 1 entry added, 0 entries removed, 0 entries changed\n";
}

// Writes the list under its own name and no nodediff with it; a test adds the nodediffs it needs.
void writeWeek(const TempDir &dir, const Chain &chain, std::size_t week) {
    dir.write(chain.name(week), chain.lists[week]);
}

// Each network is a week behind and has one nodediff waiting. FidoNet's line is expected first,
// then tqwnet's.
TEST(UpdateNetworks, MakesEveryNetworksListInOneRun) {
    TempDir dir;
    writeWeek(dir, kFido, 2);
    dir.write("NODEDIFF.359", kFido.diffTo(3));
    writeWeek(dir, kTqw, 2);
    dir.write("tqwnet.d57", kTqw.diffTo(3));
    Update run = update(dir, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, stepLine(kFido, 3, "NODEDIFF.359") + stepLine(kTqw, 3, "tqwnet.d57"));
    EXPECT_EQ(dir.read("NODELIST.359"), kFido.lists[3]);
    EXPECT_EQ(dir.read("tqwnet.357"), kTqw.lists[3]);
    // The nodediffs are still there, but they start from week 2 and the newest list is now week 3.
    // The second run must therefore find nothing to apply and still end with 0.
    run = update(dir, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "NODELIST.359 is current: no nodediff applies to it\n"
                       "tqwnet.357 is current: no nodediff applies to it\n");
}

TEST(UpdateNetworks, GoesOnWithTheOthersWhenOneFails) {
    TempDir dir;
    writeWeek(dir, kFido, 2);
    // "C99" asks to copy 99 lines from a list that has only a few. It is the third line of the
    // diff, after the line diff() puts first and "D1", which is the line number the message gives.
    dir.write("NODEDIFF.359", diff(kFido.lists[2], {"D1", "C99"}));
    writeWeek(dir, kTqw, 2);
    dir.write("tqwnet.d57", kTqw.diffTo(3));
    Update run = update(dir, {"-q"});
    // One network's failure sets the status of the whole run, even though the other's list is
    // made.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "NODEDIFF.359: \"C99\" at line 3 runs past the end of the list\n" +
                           stepLine(kTqw, 3, "tqwnet.d57"));
    // The broken nodediff must not leave a half-made list under the new name, where a later run
    // would take it for the newest.
    EXPECT_FALSE(dir.exists("NODELIST.359"));
    EXPECT_EQ(dir.read("tqwnet.357"), kTqw.lists[3]);
}

// Another network's nodediffs are its stem's: a nodediff.N is FidoNet's.
TEST(UpdateNetworks, MakesTheListOfADirectoryOfAnotherNetworkAlone) {
    TempDir dir;
    writeWeek(dir, kTqw, 2);
    dir.write("tqwnet.d57", kTqw.diffTo(3));
    // The same bytes as tqwnet.d57, so it would apply if it were tried. Only the name rules it
    // out, and the expected line shows that tqwnet.d57 was the one used.
    dir.write("nodediff.357", kTqw.diffTo(3));
    Update run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, stepLine(kTqw, 3, "tqwnet.d57"));
    EXPECT_EQ(dir.read("tqwnet.357"), kTqw.lists[3]);
}

// With -c the results go to standard output, one line a list, and standard error stays empty.
// Three lists hold and one fails, which is enough to make the status 1.
TEST(UpdateNetworks, ChecksTheListsOfEveryNetwork) {
    TempDir dir;
    writeWeek(dir, kFido, 2);
    writeWeek(dir, kFido, 3);
    writeWeek(dir, kTqw, 1);
    // Changes a name in the body and leaves the first line alone, so the list still states the CRC
    // of the text before the edit.
    std::string edited = kTqw.lists[2];
    edited.replace(edited.find("Ann"), 3, "Amy");
    dir.write("tqwnet.350", edited);
    Update run = update(dir, {"-c"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.out,
        "NODELIST.352: CRC " + statedCrcOf(kFido.lists[2]) + " holds\nNODELIST.359: CRC " +
            statedCrcOf(kFido.lists[3]) + " holds\ntqwnet.343: CRC " + statedCrcOf(kTqw.lists[1]) +
            " holds\ntqwnet.350: CRC fails: stated " + statedCrcOf(edited) + ", computed " +
            [&edited] {
                char crc[8];
                // The CRC is stated on the first line and counted from the second, so that line is
                // cut off. The file's last byte is not counted either, hence the size() - 1 below.
                std::string body = edited.substr(edited.find('\n') + 1);
                std::snprintf(crc, sizeof crc, "%05u", crc16(body.substr(0, body.size() - 1)));
                return std::string(crc);
            }() +
            "\n");
    EXPECT_EQ(run.err, "");
}

// Looked for anywhere in standard error, since the message about the arguments comes before it.
const char kUsage[] = " Usage: kelvra-update <options>\n";

// The four statuses: 0 when all is done or nothing was needed, 1 when -c finds a CRC that fails, 2
// when a nodediff cannot be applied, 3 when there is no list to work on or the arguments are
// wrong. Only wrong arguments bring the usage; a missing list ends with 3 without it.
TEST(UpdateNetworks, EndsWithAPlainStatus) {
    const struct {
        const char *title;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> arguments;
        int status;
        std::string err; // how it begins
        bool usage;      // the usage follows
    } cases[] = {
        {"made",
         {{"NODELIST.352", kFido.lists[2]}, {"NODEDIFF.359", kFido.diffTo(3)}},
         {},
         0,
         "NODELIST.359 made",
         false},
        {"current", {{"NODELIST.359", kFido.lists[3]}}, {}, 0, "NODELIST.359 is current", false},
        {"every CRC holds", {{"NODELIST.359", kFido.lists[3]}}, {"-c"}, 0, "", false},
        {"a CRC that fails",
         {{"NODELIST.359", kFido.lists[3].substr(0, kFido.lists[3].size() - 2) + "x\x1a"}},
         {"-c"},
         1,
         "",
         false},
        {"a damaged diff",
         {{"NODELIST.352", kFido.lists[2]}, {"NODEDIFF.359", diff(kFido.lists[2], {"C99"})}},
         {},
         2,
         "NODEDIFF.359: \"C99\" at line 2 runs past the end of the list\n",
         false},
        {"no list of any network",
         {{"NODEDIFF.359", kFido.diffTo(3)}},
         {},
         3,
         "No matching nodelist found\n",
         false},
        {"no list to check", {}, {"-c"}, 3, "No matching nodelist found\n", false},
        {"-v with -j",
         {{"NODELIST.359", kFido.lists[3]}},
         {"-v", "-j"},
         3,
         "-v and -j cannot be given together\n",
         true},
        {"-k 0",
         {{"NODELIST.359", kFido.lists[3]}},
         {"-k", "0"},
         3,
         "Invalid count of lists to keep\n",
         true},
        {"-k with more than digits",
         {{"NODELIST.359", kFido.lists[3]}},
         {"-k2w"},
         3,
         "Invalid count of lists to keep\n",
         true},
        {"-c with -k",
         {{"NODELIST.359", kFido.lists[3]}},
         {"-c", "-k", "1"},
         3,
         "-c checks alone: not with -v, -k or -d\n",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A new directory for each case, so that a list made in one is not found by the next.
        TempDir dir;
        for (const auto &file : c.files)
            dir.write(file.first, file.second);
        Update run = update(dir, c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Compares only as much as the case gives, so "NODELIST.359 made" need not spell out the
        // CRC. An empty err therefore matches whatever was printed.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(run.err.find(kUsage) != std::string::npos, c.usage) << run.err;
    }
}

// Three weeks of two networks with their nodediffs, the fourth week's
// waiting; a link to an old list kept elsewhere, and a file of the other
// network's name holding FidoNet's list.
void writeThreeWeeks(const TempDir &dir) {
    // Weeks 0 to 2 only: week 3 is left for the run to make from the waiting nodediffs.
    for (std::size_t week = 0; week < 3; ++week) {
        writeWeek(dir, kFido, week);
        writeWeek(dir, kTqw, week);
    }
    dir.write("NODEDIFF.345", kFido.diffTo(1));
    dir.write("NODEDIFF.352", kFido.diffTo(2));
    dir.write("NODEDIFF.359", kFido.diffTo(3));
    dir.write("tqwnet.d43", kTqw.diffTo(1));
    dir.write("tqwnet.d50", kTqw.diffTo(2));
    dir.write("tqwnet.d57", kTqw.diffTo(3));
    std::filesystem::create_directory(dir.file("kept"));
    dir.write("kept/NODELIST.331", list("Friday, November 27, 2026", 331, kFido.lines[0]));
    // The target is relative to the directory the link stands in, so it leads to the file in
    // "kept". Day 331 is older than every week kept, yet both the link and its target must survive
    // the clearing.
    std::filesystem::create_symlink("kept/NODELIST.331", dir.file("NODELIST.331"));
    // Named as a tqwnet list and old enough to go, but with FidoNet's entries inside. It has to be
    // left, which shows that a name alone does not get a file removed.
    dir.write("tqwnet.329", list("Wednesday, November 25, 2026", 329, kFido.lines[0]));
}

TEST(UpdateNetworks, ClearsOldWeeks) {
    // Every removal line ends with the lists that were kept, newest first. The list made in this
    // same run counts as one of them: with -k 2, NODELIST.359 and NODELIST.352 stay.
    const std::string fidoKeptOne = " (kept NODELIST.359)\n", tqwKeptOne = " (kept tqwnet.357)\n";
    const std::string fidoKeptTwo = " (kept NODELIST.359, NODELIST.352)\n",
                      tqwKeptTwo = " (kept tqwnet.357, tqwnet.350)\n";
    // For each network the lists go first, from newest to oldest, then the nodediffs from oldest
    // to newest. NODEDIFF.359 goes even with -k 2, as the list it leads to has been made by then.
    const struct {
        const char *title;
        std::vector<std::string> arguments;
        std::string removals;
        std::set<std::string> left;
    } cases[] = {
        {"-k 1",
         {"-q", "-k", "1"},
         "NODELIST.352 removed" + fidoKeptOne + "NODELIST.345 removed" + fidoKeptOne +
             "NODELIST.338 removed" + fidoKeptOne + "NODEDIFF.345 removed" + fidoKeptOne +
             "NODEDIFF.352 removed" + fidoKeptOne + "NODEDIFF.359 removed" + fidoKeptOne +
             "tqwnet.350 removed" + tqwKeptOne + "tqwnet.343 removed" + tqwKeptOne +
             "tqwnet.336 removed" + tqwKeptOne + "tqwnet.d43 removed" + tqwKeptOne +
             "tqwnet.d50 removed" + tqwKeptOne + "tqwnet.d57 removed" + tqwKeptOne,
         {"NODELIST.331", "NODELIST.359", "kept", "tqwnet.329", "tqwnet.357"}},
        {"-k 2",
         {"-q", "-k", "2"},
         "NODELIST.345 removed" + fidoKeptTwo + "NODELIST.338 removed" + fidoKeptTwo +
             "NODEDIFF.345 removed" + fidoKeptTwo + "NODEDIFF.352 removed" + fidoKeptTwo +
             "NODEDIFF.359 removed" + fidoKeptTwo + "tqwnet.343 removed" + tqwKeptTwo +
             "tqwnet.336 removed" + tqwKeptTwo + "tqwnet.d43 removed" + tqwKeptTwo +
             "tqwnet.d50 removed" + tqwKeptTwo + "tqwnet.d57 removed" + tqwKeptTwo,
         {"NODELIST.331", "NODELIST.352", "NODELIST.359", "kept", "tqwnet.329", "tqwnet.350",
          "tqwnet.357"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeThreeWeeks(dir);
        const std::set<std::string> before = names(dir);
        std::vector<std::string> dry = c.arguments;
        dry.push_back("-n");
        Update run = update(dir, dry);
        EXPECT_EQ(run.status, 0);
        std::string wouldBe = c.removals;
        // Turns each " removed (" into " would be removed (". The new text still holds " removed
        // (", 9 characters further on, so a search resumed at the same place would match it again
        // and never end. The step of 18 passes the 17 characters of the new wording and the space
        // after them.
        for (std::size_t at = 0; (at = wouldBe.find(" removed (", at)) != std::string::npos;
             at += 18)
            wouldBe.replace(at, 8, " would be removed");
        // A dry run says what would be removed as if the new list had been made, naming
        // NODELIST.359 as kept although it is not on disk.
        EXPECT_EQ(run.err, stepLine(kFido, 3, "NODEDIFF.359", "would be made") +
                               stepLine(kTqw, 3, "tqwnet.d57", "would be made") + wouldBe);
        EXPECT_EQ(names(dir), before);

        // The same directory serves for the real run, which works because the dry run left it as
        // it was.
        run = update(dir, c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, stepLine(kFido, 3, "NODEDIFF.359") + stepLine(kTqw, 3, "tqwnet.d57") +
                               c.removals);
        EXPECT_EQ(names(dir), c.left);
        EXPECT_TRUE(dir.exists("kept/NODELIST.331"));
    }
}

// A removal that fails is said, the rest goes on, and the status is 2.
TEST(UpdateNetworks, GoesOnAfterARemovalFails) {
    TempDir dir;
    writeThreeWeeks(dir);
    RunOptions options;
    // Has unlink fail with error 13, which is "Permission denied" on Linux. The log is put in the
    // same directory under a name that belongs to neither network.
    options.environment = callShimEnvironment(dir.file("calls.log"), "unlink:13");
    Update run = update(dir, {"-q", "-k", "2"}, options);
    EXPECT_EQ(run.status, 2);
    std::string failures;
    // The ten files that -k 2 would remove, in the order of ClearsOldWeeks. Each must be tried and
    // reported, so the first failure does not end the clearing.
    for (const char *name :
         {"NODELIST.345", "NODELIST.338", "NODEDIFF.345", "NODEDIFF.352", "NODEDIFF.359",
          "tqwnet.343", "tqwnet.336", "tqwnet.d43", "tqwnet.d50", "tqwnet.d57"})
        failures += dir.file(name).substr(dir.path().size() + 1) + ": Permission denied\n";
    EXPECT_EQ(run.err,
              stepLine(kFido, 3, "NODEDIFF.359") + stepLine(kTqw, 3, "tqwnet.d57") + failures);
    EXPECT_TRUE(dir.exists("NODELIST.338"));
}

// The week's changes in words: added and changed entries in the new
// list's order, then the removed ones in the old list's.
TEST(UpdateNetworks, SaysTheWeeksChangesInWords) {
    // Node 9 is dropped in the new list, 1044 gets another phone and one more flag, and 1045
    // becomes a hub with another location and speed. The zone and the host stay the same and must
    // not be mentioned.
    const std::vector<std::string> old = {
        "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
        "Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-0000000,9600",
        ",9,Old_BBS,Moscow,Ivan_Petrov,7-495-0000009,9600,CM",
        ",1044,Node_1044,Moscow,Anna_Orlova,7-495-7654321,9600,CM",
        ",1045,Node_1045,Moscow,Boris_Lebedev,7-495-0001045,9600,XA",
    };
    const std::vector<std::string> made = {
        "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
        "Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-0000000,9600",
        ",1042,f1042.ru,Moscow,Michael_Dukelsky,7-495-0001042,9600,CM,IBN",
        ",1044,Node_1044,Moscow,Anna_Orlova,7-495-1234567,9600,CM,IBN",
        "Hub,1045,Node_1045,Tver,Boris_Lebedev,7-495-0001045,33600,XA",
    };
    const std::string oldList = list("Friday, December 18, 2026", 352, old);
    const std::string newList = list("Friday, December 25, 2026", 359, made);
    // Only the fields that differ are named, each with its old value, so the unchanged XA flag of
    // 1045 is absent. Underscores of the list are shown as spaces.
    const std::string changes =
        "added   2:5020/1042  f1042.ru, Moscow, Michael Dukelsky\n"
        "changed 2:5020/1044  Phone Number 7-495-1234567 (was 7-495-7654321); Flags CM,IBN "
        "(was CM)\n"
        "changed 2:5020/1045  Status Hub (was ordinary); Location Tver (was Moscow); Baud 33600 "
        "(was 9600)\n"
        "removed 2:5020/9  Old BBS, Moscow, Ivan Petrov\n";
    TempDir dir;
    dir.write("NODELIST.352", oldList);
    // Replaces the first line, copies the zone and the host, then drops the last three old lines
    // and adds three new ones: 1 + 2 + 3 covers all six lines of the old list. Nodes 1044 and 1045
    // are thus both deleted and added, and still have to be reported as changed.
    dir.write("NODEDIFF.359", diff(oldList, {"D1", "A1", firstLine(newList), "C2", "D3", "A3",
                                             made[2], made[3], made[4]}));
    // With -n the changes are worked out and printed but no list is written, so the run without -n
    // further down still has the step to make.
    Update run = update(dir, {"-q", "-n", "-v"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, changes);
    EXPECT_NE(run.err.find("holds: 1 entry added, 1 entry removed, 2 entries changed\n"),
              std::string::npos)
        << run.err;
    // With another network in the run, every address names its own.
    writeWeek(dir, kTqw, 3);
    run = update(dir, {"-q", "-v"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string withDomains = changes;
    // Each address stands once in the text and is searched for anew, so the earlier insertions do
    // no harm. The domain is the network's name in small letters.
    for (const char *address : {"2:5020/1042", "2:5020/1044", "2:5020/1045", "2:5020/9"}) {
        std::size_t at = withDomains.find(address);
        withDomains.insert(at + std::string(address).size(), "@fidonet");
    }
    EXPECT_EQ(run.out, withDomains);
    EXPECT_EQ(dir.read("NODELIST.359"), newList);
}

// The names and bytes of every file of a directory.
std::map<std::string, std::string> contentsOf(const TempDir &dir) {
    std::map<std::string, std::string> contents;
    for (const std::string &name : names(dir))
        contents[name] = dir.read(name);
    return contents;
}

// The week's files where the mailer puts them (-d): a full list newer than
// its network's newest is taken in, a nodediff applied from where it
// stands; an older week, another network's list, a page under a nodediff's
// name and an unrelated file are left alone without a word; the inbound is
// never changed, and a dry run takes nothing.
TEST(UpdateNetworks, TakesTheWeeksFilesFromWhereTheyArrive) {
    TempDir dir, inbound;
    writeWeek(dir, kFido, 2);
    writeWeek(dir, kTqw, 2);
    inbound.write("NODEDIFF.359", kFido.diffTo(3));
    writeWeek(inbound, kTqw, 3);
    writeWeek(inbound, kTqw, 1);
    inbound.write("OTHER.233",
                  list("Friday, August 21, 2026", 233, {"Zone,5,Z,Here,Z,1-5,300"}, "Other"));
    // The name fits a tqwnet nodediff but the content is a web page, so it has to be passed over
    // by what it holds, without failing the run.
    inbound.write("tqwnet.d99", "<html><body>Not Found</body></html>\n");
    inbound.write("readme.txt", "the week's files\n");
    const auto arrived = contentsOf(inbound);
    const std::set<std::string> before = names(dir);
    const std::string from = inbound.path();
    const std::string taken =
        kTqw.name(3) + " taken from " + from + ", CRC " + statedCrcOf(kTqw.lists[3]) + " holds\n";
    const std::string wouldBeTaken = kTqw.name(3) + " would be taken from " + from + ", CRC " +
                                     statedCrcOf(kTqw.lists[3]) + " holds\n";

    Update run = update(dir, {"-q", "-n", "-d", from});
    EXPECT_EQ(run.status, 0);
    // The list taken in is reported before the step that makes one, although tqwnet otherwise
    // comes after FidoNet. The nodediff is named with its directory because it is used from there
    // and not copied.
    EXPECT_EQ(run.err, wouldBeTaken + stepLine(kFido, 3, from + "/NODEDIFF.359", "would be made"));
    EXPECT_EQ(names(dir), before);

    run = update(dir, {"-q", "-d", from});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, taken + stepLine(kFido, 3, from + "/NODEDIFF.359"));
    EXPECT_EQ(dir.read("NODELIST.359"), kFido.lists[3]);
    EXPECT_EQ(dir.read(kTqw.name(3)), kTqw.lists[3]);
    EXPECT_EQ(contentsOf(inbound), arrived);

    // Once taken, the week is current: quiet, as under cron, nothing is said.
    run = update(dir, {"-q", "-k", "1", "-d", from});
    EXPECT_EQ(run.status, 0);
    // Only the lists in the directory itself are cleared. The inbound's older tqwnet.343 and its
    // applied NODEDIFF.359 are not touched, as the last comparison with arrived confirms.
    EXPECT_EQ(run.err, "NODELIST.352 removed (kept NODELIST.359)\n" + kTqw.name(2) +
                           " removed (kept " + kTqw.name(3) + ")\n");
    run = update(dir, {"-q", "-k", "1", "-d", from});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(contentsOf(inbound), arrived);
}

// A newer list where the week's files arrive that fails its CRC (a
// transfer that stopped) is not taken, and says so, status 2; a -d that is
// no directory is named.
TEST(UpdateNetworks, TakesNoListThatFailsItsCrc) {
    TempDir dir, inbound;
    writeWeek(dir, kTqw, 2);
    // Half the text still includes the whole first line, so the stated CRC is the full list's
    // while the computed one is that of the shortened body.
    const std::string cut = kTqw.lists[3].substr(0, kTqw.lists[3].size() / 2);
    inbound.write(kTqw.name(3), cut);
    Update run = update(dir, {"-q", "-d", inbound.path()});
    EXPECT_EQ(run.status, 2);
    char line[512];
    std::snprintf(line, sizeof line, "%s/%s: CRC fails: stated %s, computed %05u (not taken)\n",
                  inbound.path().c_str(), kTqw.name(3).c_str(), statedCrcOf(kTqw.lists[3]).c_str(),
                  crc16(countedText(cut)));
    EXPECT_EQ(run.err, line);
    // The week 2 list stays the newest, so a complete copy arriving later can still be taken.
    EXPECT_FALSE(dir.exists(kTqw.name(3)));
    // The path does not exist. That gives status 2, as with other files that cannot be used, and
    // not the 3 of wrong arguments.
    run = update(dir, {"-q", "-d", inbound.file("nothing")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, inbound.file("nothing") + ": No such file or directory\n");
}

// Under cron standard output and error are one pipe: each step's changes
// stand right after its line.
TEST(UpdateNetworks, WritesEachListsChangesUnderItsLine) {
    TempDir dir;
    writeWeek(dir, kFido, 0);
    dir.write("NODEDIFF.345", kFido.diffTo(1));
    dir.write("NODEDIFF.352", kFido.diffTo(2));
    dir.write("NODEDIFF.359", kFido.diffTo(3));
    // With one pipe run.out receives both streams in the order they were written. If the program
    // held back its standard output until the end, the changes would come after all three step
    // lines and the comparison would fail.
    RunOptions onePipe;
    onePipe.onePipe = true;
    // One run goes through all three nodediffs, each applied to the list just made: 338 to 345,
    // then 352, then 359.
    Update run = update(dir, {"-q", "-v"}, onePipe);
    EXPECT_EQ(run.status, 0);
    std::string expected;
    for (std::size_t week = 1; week <= 3; ++week) {
        // Drops the 9 characters of "NODELIST." to leave the day, so week 1 gives NODEDIFF.345.
        expected += stepLine(kFido, week, "NODEDIFF." + kFido.name(week).substr(9));
        // The node new in a week bears the day of the week before, as chainOf numbers it: the step
        // to NODELIST.345 adds 2:10/338, "Node 338".
        expected += "added   2:10/" + std::to_string(kFido.days[week - 1]) + "  Node " +
                    std::to_string(kFido.days[week - 1]) + ", Here, Sysop\n";
    }
    EXPECT_EQ(run.out, expected);
}

} // namespace
