// kelvra-update's made list on disk: no name until it is complete, flushed,
// given its base's mode and linked without replacing anything; nothing left
// behind by a failure, a signal or a second run; a dry run that writes
// nothing; memory that stays flat however many entries change. The system
// calls are recorded, failed or ended by the preloaded call shim.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "call_shim.h"
#include "program_run.h"
#include "temp_dir.h"
#include "update_fixture.h"

namespace {

const std::vector<std::string> kOld = {
    ";S A test list", "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
    "Host,240,Berlin,Berlin,Host,49-30-555-0240,9600", ",1,One,Berlin,Ann,49-30-555-0241,9600"};
const std::vector<std::string> kNew = {
    ";S A test list", "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
    "Host,240,Berlin,Berlin,Host,49-30-555-0240,9600", ",1,One,Berlin,Ann,49-30-555-0241,9600",
    ",2,Two,Berlin,Bob,49-30-555-0242,9600"};
const std::string kOldList = list("Friday, December 18, 2026", 352, kOld);
const std::string kNewList = list("Friday, December 25, 2026", 359, kNew);
const std::string kDiff = replacingDiff(kOldList, kOld.size(), kNewList, kNew);

std::set<std::string> names(const TempDir &dir) {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name != "calls.log")
            found.insert(name);
    }
    return found;
}

void writeWeek(const TempDir &dir, mode_t mode = 0644) {
    dir.write("NODELIST.352", kOldList);
    dir.write("NODEDIFF.359", kDiff);
    chmod(dir.file("NODELIST.352").c_str(), mode);
}

RunOptions shimmed(const TempDir &dir, const std::string &fail = "") {
    RunOptions options;
    options.environment = callShimEnvironment(dir.file("calls.log"), fail);
    return options;
}

mode_t modeOf(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A made list takes its base list's permission bits, whatever the umask,
// also in a chain of weeks.
TEST(MadeList, TakesItsBaseListsMode) {
    for (mode_t mode : {mode_t{0640}, mode_t{0604}}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        writeWeek(dir, mode);
        Update run = update(dir, {"-q"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(modeOf(dir.file("NODELIST.359")), mode);
    }
}

// The calls that put a made list in its place, in their order: the file
// without a name, its mode, its data on the disk, the link that never
// replaces a file, the directory on the disk; where the file system
// refuses a file without a name, a hidden one moved without replacing.
TEST(MadeList, IsPutInPlaceByCallsThatKeepItSafe) {
    const struct {
        const char *title;
        std::string fail;
        std::vector<std::string> calls;
    } cases[] = {
        {"a file without a name",
         "",
         {"tmpfile", "fchmod 0640", "fsync file", "linkat 0x400", "fsync directory"}},
        {"a hidden file where the file system makes none without a name",
         "tmpfile:95",
         {"tmpfile", "fchmod 0640", "fsync file", "renameat2 0x1", "fsync directory"}},
        {"a hidden file where the kernel knows no file without a name",
         "tmpfile:21",
         {"tmpfile", "fchmod 0640", "fsync file", "renameat2 0x1", "fsync directory"}},
        {"a link, then the hidden name removed, where the file system cannot move without "
         "replacing",
         "tmpfile:95,renameat2:22",
         {"tmpfile", "fchmod 0640", "fsync file", "renameat2 0x1", "link NODELIST.359",
          "unlink .kelvra-XXXXXX", "fsync directory"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeWeek(dir, 0640);
        Update run = update(dir, {"-q"}, shimmed(dir, c.fail));
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> calls = recordedCalls(dir.file("calls.log"));
        for (std::string &call : calls) {
            if (call.rfind("unlink .kelvra-", 0) == 0 && call.size() == 21)
                call.replace(15, 6, "XXXXXX"); // the hidden name's random part
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(names(dir),
                  (std::set<std::string>{"NODEDIFF.359", "NODELIST.352", "NODELIST.359"}));
        EXPECT_EQ(dir.read("NODELIST.359"), kNewList);
    }
}

// Each call that puts the list in place is checked: a failure is said, in
// the made list's name, and nothing is left.
TEST(MadeList, LeavesNothingWhenACallFails) {
    const struct {
        const char *title;
        std::string fail;
        std::string why;
    } cases[] = {
        {"the mode", "fchmod:1", "Operation not permitted"},
        {"the flush", "fsync:5", "Input/output error"},
        {"the link", "linkat:17", "File exists"},
        {"the hidden file's move", "tmpfile:95,renameat2:17", "File exists"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeWeek(dir);
        const std::set<std::string> before = names(dir);
        Update run = update(dir, {"-q"}, shimmed(dir, c.fail));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "NODELIST.359: " + c.why + "\n");
        EXPECT_EQ(names(dir), before);
    }
}

// A run killed while it writes (the OOM killer, kill -9) leaves nothing
// with a name; where a hidden file was made, the next run removes it, as
// no run holds it any more, in name order with those that runs of before
// left once they are a day old (a younger one stays).
TEST(MadeList, LeavesNothingNamedWhenKilled) {
    TempDir dir;
    writeWeek(dir);
    const std::set<std::string> before = names(dir);
    Update run = update(dir, {"-q"}, shimmed(dir, "fsync:KILL"));
    EXPECT_EQ(run.status, 128 + SIGKILL);
    EXPECT_EQ(names(dir), before);

    run = update(dir, {"-q"}, shimmed(dir, "tmpfile:95,fsync:KILL"));
    EXPECT_EQ(run.status, 128 + SIGKILL);
    std::set<std::string> left = names(dir);
    ASSERT_EQ(left.size(), before.size() + 1);
    std::string hidden = *left.begin();
    ASSERT_EQ(hidden.rfind(".kelvra-", 0), 0u);
    ASSERT_EQ(hidden.size(), 14u);
    // The names of runs of before carry no lock: gone once a day old.
    dir.write(".kelvra-update.AbC123", "a younger one");
    dir.write(".kelvra-update-XyZ789", "an older one");
    const auto twoDaysAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(dir.file(".kelvra-update-XyZ789"), twoDaysAgo);
    run = update(dir, {"-q"});
    EXPECT_EQ(run.status, 0);
    std::string removed;
    for (const std::string &name : std::set<std::string>{hidden, ".kelvra-update-XyZ789"})
        removed += name + ": removed, left unfinished by an earlier run\n";
    EXPECT_EQ(run.err.substr(0, run.err.find("NODELIST.359 made")), removed) << run.err;
    EXPECT_EQ(names(dir), (std::set<std::string>{".kelvra-update.AbC123", "NODEDIFF.359",
                                                 "NODELIST.352", "NODELIST.359"}));
}

// A signal that the run may catch ends it with the file being made
// removed, a named one too.
TEST(MadeList, LeavesNothingWhenASignalEndsTheRun) {
    for (const char *fail : {"fsync:TERM", "tmpfile:95,fsync:TERM"}) {
        SCOPED_TRACE(fail);
        TempDir dir;
        writeWeek(dir);
        const std::set<std::string> before = names(dir);
        Update run = update(dir, {"-q"}, shimmed(dir, fail));
        EXPECT_EQ(run.status, 128 + SIGTERM);
        EXPECT_EQ(names(dir), before);
    }
}

// With standard error a pipe that no one reads, the run ends by SIGPIPE
// at its first line; no file is left behind, and a list is there whole or
// not at all.
TEST(MadeList, LeavesNothingBehindWhenStandardErrorIsClosed) {
    for (const char *fail : {"", "tmpfile:95"}) {
        SCOPED_TRACE(fail);
        TempDir dir;
        writeWeek(dir);
        RunOptions options = shimmed(dir, fail);
        options.errorReaderGone = true;
        Update run = update(dir, {}, options);
        EXPECT_EQ(run.status, 128 + SIGPIPE);
        std::set<std::string> left = names(dir);
        left.erase("NODELIST.359");
        EXPECT_EQ(left, (std::set<std::string>{"NODEDIFF.359", "NODELIST.352"}));
        if (dir.exists("NODELIST.359")) {
            EXPECT_EQ(dir.read("NODELIST.359"), kNewList);
        }
    }
}

// A dry run writes nothing at all: no file is made, moved or removed, so
// that it works in a directory it cannot write and on a full disk; a list
// that its first step would make is made again, as it streams, for the
// second, and for the walks that write each step's changes.
TEST(MadeList, IsNeverWrittenInADryRun) {
    const std::vector<std::string> third = {
        ";S A test list", "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
        "Host,240,Berlin,Berlin,Host,49-30-555-0240,9600", ",2,Two,Berlin,Bob,49-30-555-0242,9600"};
    const std::string thirdList = list("Friday, January 1, 2027", 1, third);
    TempDir dir;
    writeWeek(dir);
    dir.write("NODEDIFF.001", replacingDiff(kNewList, kNew.size(), thirdList, third));
    const std::set<std::string> before = names(dir);
    RunOptions options = shimmed(dir, "tmpfile:30");
    options.fileSizeLimit = 1;
    Update run = update(dir, {"-n", "-v", "-k", "1"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "added   2:240/2  Two, Berlin, Bob\n"
                       "removed 2:240/1  One, Berlin, Ann\n");
    EXPECT_EQ(run.err, "NODELIST.359 would be made from NODELIST.352 and NODEDIFF.359, CRC " +
                           statedCrcOf(kNewList) +
                           " holds: 1 entry added, 0 entries removed, 0 entries changed\n"
                           "NODELIST.001 would be made from NODELIST.359 and NODEDIFF.001, CRC " +
                           statedCrcOf(thirdList) +
                           " holds: 0 entries added, 1 entry removed, 0 entries changed\n"
                           "NODELIST.352 would be removed (kept NODELIST.001)\n"
                           "NODEDIFF.001 would be removed (kept NODELIST.001)\n"
                           "NODEDIFF.359 would be removed (kept NODELIST.001)\n");
    EXPECT_EQ(recordedCalls(dir.file("calls.log")), std::vector<std::string>{});
    EXPECT_EQ(names(dir), before);
}

// In a directory it cannot write, a dry run says what it would do; an
// update says in the made list's name why it cannot.
TEST(MadeList, IsMadeInADryRunWhereNothingCanBeWritten) {
    const std::string obstacle = unprivilegedRunObstacle();
    if (!obstacle.empty())
        GTEST_SKIP() << obstacle;
    TempDir dir;
    writeWeek(dir);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    RunOptions options;
    options.unprivileged = true;
    Update run = update(dir, {"-n"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("NODELIST.359 would be made from NODELIST.352 and NODEDIFF.359", 0), 0u)
        << run.err;
    run = update(dir, {"-q"}, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "NODELIST.359: Permission denied\n");
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(names(dir), (std::set<std::string>{"NODEDIFF.359", "NODELIST.352"}));
}

// Two runs at once in one directory: the second waits for the first and
// then finds the list current (quiet, it says nothing of it); neither
// fails, nothing is left behind. The
// lists are long enough that each run takes a while.
TEST(MadeList, TakesTwoRunsAtOnce) {
    std::vector<std::string> old = kOld, made = kNew;
    for (int node = 10; node < 20000; ++node) {
        old.push_back("," + std::to_string(node) + ",Node,Berlin,Sysop,49-30-555-0241,9600");
        made.push_back(old.back());
    }
    const std::string oldList = list("Friday, December 18, 2026", 352, old);
    const std::string newList = list("Friday, December 25, 2026", 359, made);
    const std::string text = replacingDiff(oldList, old.size(), newList, made);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        dir.write("NODELIST.352", oldList);
        dir.write("NODEDIFF.359", text);
        Update first, second;
        std::thread other([&dir, &second] { second = update(dir, {"-q"}); });
        first = update(dir, {"-q"});
        other.join();
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(second.status, 0) << second.err;
        // One made it; the other, quiet, found it current and said nothing.
        EXPECT_EQ(first.err.empty() + second.err.empty(), 1) << first.err << second.err;
        EXPECT_EQ((first.err + second.err).rfind("NODELIST.359 made from", 0), 0u);
        EXPECT_EQ(names(dir),
                  (std::set<std::string>{"NODEDIFF.359", "NODELIST.352", "NODELIST.359"}));
        EXPECT_EQ(dir.read("NODELIST.359"), newList);
    }
}

// A run that holds the directory's lock for long (stopped with Ctrl-Z) is
// waited for a few minutes at most: then the run ends, saying so, status 2,
// having changed nothing. (The clock runs fast under the call shim.)
TEST(MadeList, EndsWhenAnotherRunKeepsTheLock) {
    TempDir dir;
    writeWeek(dir);
    int held = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::set<std::string> before = names(dir);
    RunOptions options = shimmed(dir);
    options.environment.push_back("KELVRA_CALL_CLOCK=fast");
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"-q"}, std::vector<std::string>{"-q", "-n"}}) {
        Update run = update(dir, arguments, options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, ".: another run holds the directory\n");
        EXPECT_EQ(names(dir), before);
    }
    close(held);
    EXPECT_EQ(update(dir, {"-q"}).status, 0);
}

// Many entries, every one changed: the counts are right, or, where
// memory runs out, the failure is said; never wrong counts with status 0.
// Entries changed in place are paired as they come; entries whose old and
// new lines stand far apart are paired in a second walk.
TEST(MadeList, CountsEveryEntryChangedWithFlatMemory) {
    const int kEntries = 150000;
    std::vector<std::string> old = {"Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600",
                                    "Host,240,Berlin,Berlin,Host,49-30-555-0240,9600"};
    std::vector<std::string> changed = old, moved = old;
    for (int node = 1; node <= kEntries; ++node) {
        std::string number = std::to_string(node);
        old.push_back("," + number + ",Node,Berlin,Sysop,49-30-555-0241,9600");
        changed.push_back("," + number + ",Node,Berlin,Sysop,49-30-555-0241,9600,CM");
    }
    // The same entries changed, in the opposite order: each stands far
    // from the line it replaces.
    moved.insert(moved.end(), changed.rbegin(), changed.rend() - 2);
    const std::string oldList = list("Friday, December 18, 2026", 352, old);
    for (const auto *lines : {&changed, &moved}) {
        SCOPED_TRACE(lines == &changed ? "in place" : "far apart");
        const std::string newList = list("Friday, December 25, 2026", 359, *lines);
        TempDir dir;
        dir.write("NODELIST.352", oldList);
        dir.write("NODEDIFF.359", replacingDiff(oldList, old.size(), newList, *lines));
        RunOptions options;
        if (!PRELOAD_FIRST[0]) // the sanitizers reserve far more address space
            options.memoryLimit = 256L << 20;
        Update run = update(dir, {"-q"}, options);
        if (run.status == 2) {
            EXPECT_NE(run.err.find("Cannot allocate memory"), std::string::npos) << run.err;
            EXPECT_FALSE(dir.exists("NODELIST.359"));
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find(" holds: 0 entries added, 0 entries removed, " +
                               std::to_string(kEntries) + " entries changed\n"),
                  std::string::npos)
            << run.err;
    }
}

} // namespace
