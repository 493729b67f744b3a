// The newest-nodelist finder over real directories.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive_fixture.h"
#include "kelvra.h"
#include "nodelist_header.h"
#include "temp_dir.h"

namespace {

// Runs FINDNODELIST with the directory as the current one.
struct Found {
    bool some;
    // Filled also when some is false: the finder then leaves the pattern it looked for, such as
    // "nodelist*".
    std::string path;
};

Found find(const TempDir &dir, const char *base) {
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The bases given here are relative, so the directory must be current during the call. The old
    // one is restored before the caller's TempDir is removed.
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    static char path[KELVRA_PATH_MAX];
    // A caller reads errno after find returns, so nothing that changes errno may be added between
    // this call and the return.
    char *result = FINDNODELIST(base, path);
    EXPECT_EQ(chdir(cwd), 0);
    // The static buffer is copied into a string here, as the next call writes over it.
    return {result != nullptr, path};
}

struct Case {
    const char *title;
    std::vector<std::string> files;
    const char *base; // NULL: the default
    bool some;
    // The expected path also when some is false, where it is the pattern.
    std::string path;
};

// None of these lists has a date, so the number in the extension decides. It is compared as a
// number: 0099 is 99 and loses to 100, though it is the longer text.
TEST(FindNodelist, ChoosesTheHighestAllDigitExtension) {
    const Case cases[] = {
        {"highest number",
         {"nodelist.099", "nodelist.100", "nodelist.107"},
         nullptr,
         true,
         "nodelist.107"},
        {"leading zeros do not count",
         {"nodelist.0099", "nodelist.100"},
         nullptr,
         true,
         "nodelist.100"},
        {"no numbered file: the base alone",
         {"nodelist.zip", "nodelist.a07"},
         nullptr,
         true,
         "nodelist"},
        {"nothing matches: the pattern stays", {"other.123"}, nullptr, false, "nodelist*"},
        {"no extension is passed over", {"nodelist", "nodelist.5"}, nullptr, true, "nodelist.5"},
        {"a name ending in a dot counts as 0", {"nodelist."}, nullptr, true, "nodelist."},
        {"longer names before the extension are passed over",
         {"nodelistx.200", "nodelist-old.999", "nodelist.107", "nodelist.352.bak"},
         nullptr,
         true,
         "nodelist.107"},
        {"only other forms: the base alone", {"nodelist-old.999"}, nullptr, true, "nodelist"},
        {"letters taken from the found name", {"NODELIST.352"}, nullptr, true, "NODELIST.352"},
        {"given base", {"nl.123", "nl.045", "nodelist.999"}, "nl", true, "nl.123"},
        {"empty base: only names that begin with the dot are numbered",
         {"a.7", ".12", "c.txt"},
         "",
         true,
         ".12"},
        {"a base ending in / names the directory",
         {"nodelist.5", "x.9"},
         "./",
         true,
         "./nodelist.5"},
        {"number beyond 32 bits is clamped, the first such wins",
         {"nodelist.99999999999"},
         nullptr,
         true,
         "nodelist.99999999999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        // The content is the same for each file and not empty, because an empty file is passed
        // over whatever its number.
        for (const std::string &file : c.files)
            dir.write(file, "an undated list\n");
        Found found = find(dir, c.base);
        EXPECT_EQ(found.some, c.some);
        EXPECT_EQ(found.path, c.path);
    }
}

TEST(FindNodelist, KeepsTheBasesDirectory) {
    TempDir dir;
    // TempDir::write does not create parent directories, so they must exist before the files are
    // written.
    std::filesystem::create_directories(dir.file("fido/net"));
    dir.write("fido/net/nl.123", "an undated list\n");
    dir.write("fido/net/nl.045", "an undated list\n");
    // An absolute base needs no change of directory, and the result must begin with it unchanged.
    std::string base = dir.file("fido/net/nl");
    char path[KELVRA_PATH_MAX];
    ASSERT_NE(FINDNODELIST(base.c_str(), path), nullptr);
    EXPECT_EQ(std::string(path), base + ".123");
}

// The numbers are set so that each wrong choice would win: 900 is a directory and 800 a link to
// nothing. With both passed over, 700, a link to an ordinary file, beats 5.
TEST(FindNodelist, TakesOrdinaryFilesAndLinksToThemOnly) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("nodelist.900"));
    ASSERT_EQ(symlink("nowhere", dir.file("nodelist.800").c_str()), 0);
    dir.write("real.100", "an undated list\n");
    // The target is relative to the link's own directory. The finder gives back the link's name,
    // not real.100, which does not match the base.
    ASSERT_EQ(symlink("real.100", dir.file("nodelist.700").c_str()), 0);
    dir.write("nodelist.5", "an undated list\n");
    Found found = find(dir, nullptr);
    EXPECT_TRUE(found.some);
    EXPECT_EQ(found.path, "nodelist.700");
}

TEST(FindNodelist, RefusesABaseTooLongForThePath) {
    // As many characters as the whole path buffer, which leaves no room for even the terminating
    // null.
    std::string base(KELVRA_PATH_MAX, 'n');
    char path[KELVRA_PATH_MAX];
    errno = 0;
    EXPECT_EQ(FINDNODELIST(base.c_str(), path), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST(FindNodelist, FindsNothingInAMissingDirectory) {
    char path[KELVRA_PATH_MAX];
    // Set to an error first, so that the 0 expected below must come from the call. A null result
    // with errno 0 means that nothing was found, not that the search failed.
    errno = EINVAL;
    EXPECT_EQ(FINDNODELIST("/nonexistent-kelvra-dir/nodelist", path), nullptr);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(std::string(path), "/nonexistent-kelvra-dir/nodelist*");
    errno = EINVAL;
    // A directory that exists but is empty gives the same answer as a missing one.
    TempDir empty;
    EXPECT_EQ(FINDNODELIST((empty.path() + "/nodelist").c_str(), path), nullptr);
    EXPECT_EQ(errno, 0);
}

TEST(FindNodelist, ReportsADirectoryThatCannotBeRead) {
    char path[KELVRA_PATH_MAX];
    errno = 0;
    EXPECT_EQ(FINDNODELIST("/proc/self/fd/nodelist/", path), nullptr); // not a directory
    EXPECT_EQ(errno, 0);
    TempDir dir;
    std::filesystem::create_directory(dir.file("gone"));
    char cwd[4096];
    // Taken before the directory is removed, since getcwd fails once the current directory is
    // gone.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.file("gone").c_str()), 0);
    ASSERT_EQ(rmdir(dir.file("gone").c_str()), 0);
    errno = 0;
    // Unlike the missing directory named in a base, which leaves errno at 0, a current directory
    // that was removed is reported as an error.
    EXPECT_EQ(FINDNODELIST(nullptr, path), nullptr);
    EXPECT_EQ(errno, ENOENT); // removed while it is the current directory
    // Later tests call getcwd in find, which needs a current directory that exists.
    ASSERT_EQ(chdir(cwd), 0);
}

} // namespace

namespace {

// The day number and the last figure are 1 for every date, so lists made here differ in the date
// alone.
std::string datedList(const char *date) {
    return std::string(";A FidoNet Nodelist for ") + date + " -- Day number 1 : 1\r\nZone,1\r\n";
}

// The choice among lists of every kind, as FINDNODELIST makes it.
TEST(FindNodelist, ChoosesByDateAmongEveryKindOfList) {
    // These two dates are a week apart: nodelist.003 with December 25 must beat nodelist.362 with
    // December 18.
    const std::string friday = datedList("Friday, December 18, 2026");
    const std::string later = datedList("Friday, December 25, 2026");
    const struct {
        const char *title;
        std::vector<std::pair<std::string, std::string>> files; // name, content
        // Every archive is packed with the later list, so one that should be passed over, such as
        // nodelist.zip.bak, would win over the December 18 list if it were taken.
        std::vector<std::pair<std::string, std::string>> zips;  // name, member
        bool some;
        std::string path;
        // The errno expected after the call: 0 when a path is found, EIO when the only candidates
        // could not be read.
        int error;
    } cases[] = {
        {"the newest date, whatever the number",
         {{"nodelist.362", friday}, {"nodelist.003", later}},
         {},
         true,
         "nodelist.003",
         0},
        {"an undated list beside dated ones loses",
         {{"nodelist.400", "undated\n"}, {"nodelist.352", friday}},
         {},
         true,
         "nodelist.352",
         0},
        {"all undated: the highest number",
         {{"nodelist.400", "a\n"}, {"nodelist.352", "b\n"}},
         {},
         true,
         "nodelist.400",
         0},
        {"a packed list of a later date",
         {{"nodelist.352", friday}},
         {{"nodelist.z59", "NODELIST.359"}},
         true,
         "nodelist.z59",
         0},
        {"a packed suffix must end the name",
         {{"nodelist.352", friday}},
         {{"nodelist.zip.bak", "NODELIST.359"}, {"nodelist.gz~", "NODELIST.359"}},
         true,
         "nodelist.352",
         0},
        {"an empty file is passed over",
         {{"nodelist.400", ""}, {"nodelist.352", friday}},
         {},
         true,
         "nodelist.352",
         0},
        {"a damaged archive is passed over",
         {{"nodelist.z59", "PK\x03\x04 broken"}, {"nodelist.352", friday}},
         {},
         true,
         "nodelist.352",
         0},
        {"only lists that cannot be read: none",
         {{"nodelist.400", ""}},
         {},
         false,
         "nodelist*",
         EIO},
        {"an archive without a list is no list",
         {},
         {{"nodelist.zip", "README"}},
         true,
         "nodelist",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const auto &file : c.files)
            dir.write(file.first, file.second);
        for (const auto &zip : c.zips)
            writePacked(Packing::Zip, dir.file(zip.first), zip.second, later);
        // A value that system calls do not set, so an expected 0 shows that the finder cleared
        // errno itself.
        errno = -1;
        Found found = find(dir, nullptr);
        EXPECT_EQ(found.some, c.some);
        EXPECT_EQ(found.path, c.path);
        EXPECT_EQ(errno, c.error);
    }
}

TEST(NodelistHeader, ReadsTheDateOfTheFirstLine) {
    const struct {
        const char *line;
        // The date as year * 10000 + month * 100 + day, so December 18, 2026 is 20261218 and a
        // later date is a larger number; -1 when the line has no valid date. February 29 is valid
        // in 2028, a leap year, but not in 2026.
        int32_t date;
    } cases[] = {
        {";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 12345", 20261218},
        {";A Friday, October 3, 1986 -- Day number 276 : 20179", 19861003},
        {";A fsxNet Nodelist for Friday, May 29, 2020 -- Day number 150 : 08395", 20200529},
        {"January 1, 2026", 20260101},
        {"February 28, 2026", 20260228},
        {"February 29, 2028", 20280229},
        {"February 29, 2026", -1},
        {"February 30, 2025", -1},
        {"March 31, 2026", 20260331},
        {"April 30, 2026", 20260430},
        {"April 31, 2026", -1},
        {"May 31, 2026", 20260531},
        {"June 30, 2026", 20260630},
        {"July 31, 2026", 20260731},
        {"August 31, 2026", 20260831},
        {"September 30, 2026", 20260930},
        {"October 31, 2026", 20261031},
        {"November 30, 2026", 20261130},
        {"December 31, 2026", 20261231},
        {"December 0, 2026", -1},
        {"December 32, 2026", -1},
        {"December 1, 202", -1},
        {"December 1, 20266", -1},
        {"December 1 2026", -1},
        {"Decembers 1, 2026", -1},
        {";A FidoNet Nodelist -- Day number 352 : 12345", -1},
        {"", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(nodelistHeaderDate(c.line), c.date);
    }
    // A header needs both the ";A" start and a date: the second line below has only the date, the
    // third only the start.
    EXPECT_TRUE(isNodelistHeader(";A FidoNet Nodelist for Friday, December 18, 2026 -- x"));
    EXPECT_FALSE(isNodelistHeader(";S FidoNet Nodelist for Friday, December 18, 2026"));
    EXPECT_FALSE(isNodelistHeader(";A FidoNet Nodelist"));
}

} // namespace
