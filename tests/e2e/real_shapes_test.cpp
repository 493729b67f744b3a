// Both programs on the shapes of real nodelists: zone and region
// independents, five-digit nodes, long flags, the DOS end mark, decoy names,
// and the failures of the system that must never pass for "nothing there".
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "archive_fixture.h"
#include "expected_text.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// nodelist() puts this in place of the word FLAGS, and the report of 2:5020/3 must give it back
// whole, so a field cut short at some fixed width would fail the comparison.
const std::string kFlags80 =
    "CM,XA,V34,V42B,IBN:24555,ITN,INA:bbs.example.net,IFC,U,ENC,NEC,PING,TRACE,XYZ,ABC";

// Numbers are repeated on purpose. Zone 21 also has a Region 21, node 1 occurs in the region block
// of zone 2 and in net 21:1, and node 3 is both a zone independent and a Hub of net 5020. A search
// that crosses a block border therefore returns a wrong entry instead of none. Nodes 1200 and
// 12000, like a request for 1234 beside 12345, expose a comparison by leading digits.
const char kNodelist[] = ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 1\n"
                         "Zone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
                         ",2,Fidonews_Editor,Brussels,Ed_Itor,32-2-555-0202,9600,CM\n"
                         ",3,Zone_Independent,Liege,Lee_Indy,32-4-555-0203,9600\n"
                         "Region,24,Germany,Berlin,Reg_Sysop,49-30-555-0240,9600,CM\n"
                         ";E a comment inside the region\n"
                         ",1,Region_Independent,Potsdam,Pia_Indy,49-331-555-0241,9600\n"
                         "Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-555-0000,9600,CM\n"
                         ",1200,Four_Digits,Moscow,Ivan,7-495-555-1200,33600,CM\n"
                         ",12000,Five_Digits,Moscow,Pyotr,7-495-555-2000,9600,CM\n"
                         ",12345,Plastica,Moscow,Olga,7-495-555-2345,9600,CM\n"
                         "Hub,3,Long_Flags,Moscow,Anna,7-495-555-0003,9600,FLAGS\n"
                         "Zone,21,fsxNet,Wellington,Zone_Sysop,64-4-555-0021,9600\n"
                         "Region,21,fsxNet_Region,Wellington,Reg_Sysop,64-4-555-0121,9600\n"
                         "Host,1,Net_One,Auckland,Host_One,64-9-555-0001,9600\n"
                         ",1,Node_One,Auckland,Nora,64-9-555-0011,9600\n";

// The replacement must find FLAGS in capitals; the name Long_Flags does not match it. If the word
// were taken out of the list, find() would return npos and replace() would throw.
std::string nodelist() {
    std::string text = kNodelist;
    text.replace(text.find("FLAGS"), 5, kFlags80);
    return nodelistText(text);
}

// What a terminal shows on standard error: the banner box and the status
// display, its line ended as the program ends.
std::string lumoStatus(const std::string &zone, const std::string &net) {
    // The name is that of the file written by the fixture, in capitals. Renaming nodelist.352
    // there means changing it here too. Both marks are "Fnd!", so this fits only rows whose zone
    // and net exist.
    return kLumoBanner + statusLine("NODELIST.352", zone, "Fnd!", net, "Fnd!") + "\n";
}

// Both programs read the same list, so the rows for a whole net and those for a single node check
// the same block borders.
class RealShapes : public ::testing::Test {
protected:
    void SetUp() override { dir.write("nodelist.352", nodelist()); }
    void lumo(const RunCase &row) { expectRun(LUMO_PATH, "lumo", row, dir.path()); }
    void pinta(const RunCase &row) { expectRun(PINTA_PATH, "pinta", row, dir.path()); }
    TempDir dir;
};

TEST_F(RealShapes, ZoneAndRegionBlocksAreNets) {
    // Net 2 of zone 2 has no Host line: it starts at the Zone line and stops before Region,24. Net
    // 24 starts at its Region line and stops before Host,5020, and the ";E" comment inside it is
    // left out of the listing. For 21:21 the Zone line matches first and the Region line right
    // after it closes the block, so one line is the whole answer.
    const RunCase lumoRows[] = {
        {"the zone's own net: its Zone line, then its independents",
         {"2:2"},
         0,
         "\nZone,2,Europe,Brussels,Zone_Sysop,32-2-555-0200,9600,CM\n"
         ",2,Fidonews_Editor,Brussels,Ed_Itor,32-2-555-0202,9600,CM\n"
         ",3,Zone_Independent,Liege,Lee_Indy,32-4-555-0203,9600\n",
         "",
         lumoStatus("2", "2")},
        {"a region: its Region line, then its independents up to the Host line",
         {"2:24"},
         0,
         "\nRegion,24,Germany,Berlin,Reg_Sysop,49-30-555-0240,9600,CM\n"
         ",1,Region_Independent,Potsdam,Pia_Indy,49-331-555-0241,9600\n",
         "",
         lumoStatus("2", "24")},
        {"a region with the zone's number is reached through the Zone line",
         {"-q", "21:21"},
         0,
         "\nZone,21,fsxNet,Wellington,Zone_Sysop,64-4-555-0021,9600\n",
         ""},
        {"the next Region line ends a net",
         {"-q", "21:1"},
         0,
         "\nHost,1,Net_One,Auckland,Host_One,64-9-555-0001,9600\n"
         ",1,Node_One,Auckland,Nora,64-9-555-0011,9600\n",
         ""},
    };
    for (const RunCase &row : lumoRows)
        lumo(row);
    // The last row is the sharp one. Node 1 does exist in zone 2, but under Region 24, so "No
    // entry found" for 2:2/1 shows that the search stopped at the Region line. For 21:21/0 the
    // status must read Zone and not Region, as the Zone line comes first.
    const RunCase pintaRows[] = {
        {"a zone independent",
         {"-q", "2:2/2"},
         0,
         nodeReport("2:2/2", "Fidonews Editor", "Ed Itor", "32-2-555-0202", "Brussels", "9600",
                    "CM"),
         ""},
        {"a region independent after a comment line",
         {"-q", "2:24/1"},
         0,
         nodeReport("2:24/1", "Region Independent", "Pia Indy", "49-331-555-0241", "Potsdam",
                    "9600", ""),
         ""},
        {"node 0 of a region is its Region line",
         {"-q", "2:24/0"},
         0,
         withStatus(
             nodeReport("2:24/0", "Germany", "Reg Sysop", "49-30-555-0240", "Berlin", "9600", "CM"),
             "Region"),
         ""},
        {"node 0 of the zone's net is the Zone line",
         {"-q", "21:21/0"},
         0,
         withStatus(nodeReport("21:21/0", "fsxNet", "Zone Sysop", "64-4-555-0021", "Wellington",
                               "9600", ""),
                    "Zone"),
         ""},
        {"the Region line ends the zone's independents",
         {"-q", "2:2/1"},
         0,
         "No entry found\n",
         ""},
    };
    for (const RunCase &row : pintaRows)
        pinta(row);
}

TEST_F(RealShapes, PintaComparesWholeNumbersAndShowsWholeFields) {
    // Had the numbers been compared only as far as the shorter one reaches, 1234 would have
    // brought up node 12345. The row for node 3 also shows that the search is tied to net 5020,
    // because zone 2 has another node 3 further up.
    const RunCase rows[] = {
        {"four digits are not five", {"-q", "2:5020/1234"}, 0, "No entry found\n", ""},
        {"five digits found whole",
         {"-q", "2:5020/12345"},
         0,
         nodeReport("2:5020/12345", "Plastica", "Olga", "7-495-555-2345", "Moscow", "9600", "CM"),
         ""},
        {"a baud of 33600",
         {"-q", "2:5020/1200"},
         0,
         nodeReport("2:5020/1200", "Four Digits", "Ivan", "7-495-555-1200", "Moscow", "33600",
                    "CM"),
         ""},
        {"flags of 80 characters",
         {"-q", "2:5020/3"},
         0,
         withStatus(nodeReport("2:5020/3", "Long Flags", "Anna", "7-495-555-0003", "Moscow", "9600",
                               kFlags80),
                    "Hub"),
         ""},
    };
    for (const RunCase &row : rows)
        pinta(row);
}

TEST(RealFiles, TheDosEndMarkAfterTheLastLineEnd) {
    TempDir dir;
    // Written byte by byte and not through nodelistText(), because the line ends are mixed: the
    // others are CR LF, the line of node 4 ends in a bare LF, and then comes 0x1A, the DOS
    // end-of-file character, on a line of its own. The listing must drop the carriage returns and
    // must not show the mark as an entry.
    dir.write("nodelist.070", "Zone,555,Retro\r\nHost,1,Net\r\n,1,A\r\n,2,B\r\n,3,C\r\n,4,D\n"
                              "\x1a\r\n");
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "555:1"}, dir.path());
    EXPECT_EQ(result.out, "\nHost,1,Net\n,1,A\n,2,B\n,3,C\n,4,D\n");
    EXPECT_EQ(result.status, 0);
}

// Each file has a net 1:5 under a different name, so the listing itself tells which file was
// opened. Both decoys carry higher numbers than 352, which means a loose match on the start of the
// name would not go unnoticed if the highest number were taken.
TEST(RealFiles, DecoyNamesArePassedOver) {
    TempDir dir;
    dir.write("nodelist.352", nodelistText("Zone,1\nHost,5,Right\n"));
    dir.write("nodelist-old.999", nodelistText("Zone,1\nHost,5,Old\n"));
    dir.write("nodelistx.400", nodelistText("Zone,1\nHost,5,Other\n"));
    // A directory inside the search directory, holding a list that only a base with the directory
    // in it may reach.
    std::filesystem::create_directory(dir.file("ftn"));
    dir.write("ftn/nodelist.100", nodelistText("Zone,1\nHost,5,In_Dir\n"));
    const struct {
        const char *title;
        std::vector<std::string> arguments;
        const char *out;
    } cases[] = {
        {"the numbered nodelist wins", {"-q", "1:5"}, "\nHost,5,Right\n"},
        {"a base ending in / names a directory", {"-q", "-i", "ftn/", "1:5"}, "\nHost,5,In_Dir\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramResult result = runProgram(LUMO_PATH, "lumo", c.arguments, dir.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    // A directory that does not exist counts as "nothing matched", status 3. One that exists but
    // cannot be listed is an error with status 2, as ADirectoryThatCannotBeReadIsReported checks.
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-i", "none/", "1:5"}, dir.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "No matching nodelist found\n");
}

// Beyond the refusal itself, the order matters: the check has to come before the output is
// emptied, or the nodelist would be gone by the time the message appears. That is why its contents
// are read back after each run.
TEST(RealFiles, TheOutputNeverDestroysTheNodelist) {
    TempDir dir;
    const std::string text = nodelistText("Zone,1\nHost,5,Net\n,1,One\n");
    dir.write("nodelist.122", text);
    // The hard link and the symbolic link are other names for the same file, so comparing the text
    // of the two names would miss both. The symbolic link's relative target is resolved from the
    // directory the link is in.
    ASSERT_EQ(link(dir.file("nodelist.122").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(symlink("nodelist.122", dir.file("soft").c_str()), 0);
    for (const char *name : {"nodelist.122", "hard", "soft"}) {
        SCOPED_TRACE(name);
        ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-o", name, "1:5"}, dir.path());
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.err, name + std::string(": input file is output file\n"));
        EXPECT_EQ(dir.read("nodelist.122"), text);
    }
    // Here the nodelist is reached as standard output and not by name, so the message can only say
    // "standard output". Both programs write there, so both are run.
    for (const std::string &program : {std::string(LUMO_PATH), std::string(PINTA_PATH)}) {
        // The two programs take different addresses: lumo lists a net, 1:5, and pinta looks up a
        // node, 1:5/1.
        bool lumo = program == LUMO_PATH;
        ProgramResult result =
            runProgram(program, lumo ? "lumo" : "pinta", {"-q", lumo ? "1:5" : "1:5/1"}, dir.path(),
                       dir.file("nodelist.122").c_str());
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.err, "standard output: input file is output file\n");
        EXPECT_EQ(dir.read("nodelist.122"), text);
    }
    // Another file named by -o is emptied as before.
    dir.write("old.txt", "old contents that are longer than the listing\n");
    // The old text is longer than the listing, so if the file were overwritten without being
    // emptied, its tail would remain after the last entry.
    ProgramResult result =
        runProgram(LUMO_PATH, "lumo", {"-q", "-o", "old.txt", "1:5"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("old.txt"), "\nHost,5,Net\n,1,One\n");
}

// A file that refuses to shrink (a sealed memory file, reached through
// /proc) would keep its old bytes past the listing.
TEST(RealFiles, AnOutputThatCannotBeEmptiedIsAFailure) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText("Zone,1\nHost,5,Net\n"));
    const std::string old = "old contents that are longer than the listing\n";
    // Without MFD_ALLOW_SEALING the seal below would be refused. The close-on-exec flag is left
    // out as well, so the descriptor stays open across exec under the same number, which the
    // /proc/self/fd name relies on: "self" is the program that opens it, not this test.
    int sealed = memfd_create("old.txt", MFD_ALLOW_SEALING);
    ASSERT_GE(sealed, 0);
    ASSERT_EQ(write(sealed, old.data(), old.size()), static_cast<ssize_t>(old.size()));
    // With this seal the file can still be written but no longer made shorter, so emptying it
    // fails with EPERM, the "Operation not permitted" expected below.
    ASSERT_EQ(fcntl(sealed, F_ADD_SEALS, F_SEAL_SHRINK), 0);
    const std::string name = "/proc/self/fd/" + std::to_string(sealed);
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-o", name, "1:5"}, dir.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, name + ": Operation not permitted\n");
    char kept[128] = {};
    // pread() with offset 0 is needed because the write above left the file position at the end,
    // where a plain read would return nothing. The count must equal the old length, which also
    // rules out added bytes, and the zeroed buffer is larger than the text, so it ends in a null.
    EXPECT_EQ(pread(sealed, kept, sizeof kept, 0), static_cast<ssize_t>(old.size()));
    EXPECT_EQ(std::string(kept), old);
    close(sealed);
}

// Opening a FIFO for reading normally waits until a writer appears, and none ever does here. The
// file type has to be noticed without such a wait, and the message must say what is wrong.
TEST(RealFiles, AFifoAsTheNodelistIsRefusedWithoutBlocking) {
    TempDir dir;
    dir.write("nl.txt", "");
    ASSERT_EQ(mkfifo(dir.file("nl").c_str(), 0600), 0);
    // Matches but no numbered one: the base itself is opened.
    auto started = std::chrono::steady_clock::now();
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-i", "nl", "1:5"}, dir.path());
    // The limit is generous, since it only has to tell a prompt refusal from a wait that ends for
    // some other reason.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "nl: Not a regular file\n");
    dir.write("country.lst", "");
    std::filesystem::remove(dir.file("country.lst"));
    // The directory has no nodelist of the default name either. The country list is still the one
    // reported, with status 2, because it is opened first.
    ASSERT_EQ(mkfifo(dir.file("country.lst").c_str(), 0600), 0);
    result = runProgram(PINTA_PATH, "pinta", {"-q", "-c", "1:5/1"}, dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "country.lst: Not a regular file\n");
}

TEST(RealFiles, AReadErrorIsReported) {
    // A list whose first line cannot be read is passed over.
    TempDir dir;
    // On Linux /proc/self/mem passes for a regular file, but reading it from the start touches
    // address 0, which is not mapped, and gives EIO. So the open succeeds and the first read is
    // what fails.
    ASSERT_EQ(symlink("/proc/self/mem", dir.file("nodelist.001").c_str()), 0);
    ProgramResult result = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "nodelist.001: Input/output error (passed over)\n");

    // One that fails later is reported when reading reaches the failure: a
    // gzip list whose CRC-32 does not hold.
    TempDir packed;
    writePacked(Packing::Gzip, packed.file("nodelist.gz"), "NODELIST.001",
                nodelistText("Zone,1\nHost,5,Net\n"));
    std::string bytes = packed.read("nodelist.gz");
    // A gzip file ends with eight bytes, the CRC-32 and then the length, so this is the first byte
    // of the CRC. XOR with a value other than zero always changes it, while the compressed data
    // stays whole and unpacks to the end.
    bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 0x55);
    packed.write("nodelist.gz", bytes);
    // Net 5 is there but node 1 is not, so the search reads to the end, where the checksum is
    // tested. "No entry found" is still printed, but the status becomes 2 in place of the 0 of an
    // honest miss.
    result = runProgram(PINTA_PATH, "pinta", {"-q", "1:5/1"}, packed.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "No entry found\n");
    // rfind() with position 0 tests for a prefix. The hexadecimal values that follow depend on the
    // packed bytes, so they are left open.
    ASSERT_EQ(result.err.rfind("nodelist.gz: gzip bad CRC: 0x", 0), 0u) << result.err;
    // Net 7 is not in the list, which again makes the program read up to the bad checksum.
    result = runProgram(LUMO_PATH, "lumo", {"1:7"}, packed.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    ASSERT_EQ(result.err.rfind("nodelist.gz: gzip bad CRC: 0x", 0), 0u) << result.err;
}

TEST(RealFiles, ADirectoryThatCannotBeReadIsReported) {
    // Permission bits do not hold back root, so the program has to run without privileges; where
    // that cannot be arranged the test is skipped.
    const std::string obstacle = unprivilegedRunObstacle();
    if (!obstacle.empty())
        GTEST_SKIP() << obstacle;
    TempDir dir;
    std::filesystem::create_directory(dir.file("fido"));
    dir.write("fido/nodelist.001", nodelistText("Zone,1\nHost,5,Net\n"));
    // Mode 0300 keeps write and search permission. A file inside could still be opened by its full
    // name, but the directory cannot be listed, and listing is what finding nodelist.001 from its
    // base name takes.
    ASSERT_EQ(chmod(dir.file("fido").c_str(), 0300), 0); // no read permission
    // The user without privileges must be able to pass through the temporary directory, or the
    // failure would come from there and not from fido.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    RunOptions options;
    options.unprivileged = true;
    ProgramResult result = runProgramWith(LUMO_PATH, "lumo", {"-q", "-i", "fido/nodelist", "1:5"},
                                          dir.path(), options);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "fido/: Permission denied\n");
    // Read permission is given back so that the tree can be listed again when it is removed.
    chmod(dir.file("fido").c_str(), 0700);
}

TEST(RealFiles, ClosedStandardStreamsAreNotTakenOver) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText("Zone,1\nHost,5,Net\n"));
    // The child is set up by hand because the program must start with descriptors 1 and 2 closed.
    pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal, so nothing the program writes can reach the
        // terminal of the test run.
        setsid();
        if (chdir(dir.path().c_str()) != 0)
            _exit(98);
        // open() returns the lowest free number, so with these closed the nodelist or the output
        // file could become descriptor 1 or 2, and messages meant for standard error would land in
        // it. The run leaves out -q, and "out" must still hold the listing alone.
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        setenv("LC_ALL", "C", 1);
        execl(LUMO_PATH, "lumo", "-o", "out", "1:5", static_cast<char *>(nullptr));
        // Reached only if execl() fails. 97 and 98 tell a failed set-up from a status of the
        // program, and _exit() keeps the child from running the exit handlers and flushing the
        // buffers copied from the test process.
        _exit(97);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.read("out"), "\nHost,5,Net\n");
}

TEST(RealFiles, AnEmptyOutputNameGivesTheSystemsTextAlone) {
    TempDir dir;
    dir.write("nodelist.001", nodelistText("Zone,1\nHost,5,Net\n"));
    // There is no name to put before the colon, so the message must be the system's text without a
    // leading ": ".
    ProgramResult result = runProgram(LUMO_PATH, "lumo", {"-q", "-o", "", "1:5"}, dir.path());
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "No such file or directory\n");
}

TEST(RealFiles, AClosedPipeWithSigpipeIgnoredIsAFailedWrite) {
    TempDir dir;
    std::string text = "Zone,1\nHost,5,Net\n";
    // 19999 entries make about 229 KB, far beyond the usual stdio and pipe buffers, so lumo meets
    // the broken pipe in the middle of its listing. pinta asks for the last node and writes only
    // one report.
    for (int i = 1; i < 20000; ++i)
        text += "," + std::to_string(i) + ",Node\n";
    dir.write("nodelist.001", nodelistText(text));
    for (const char *program : {LUMO_PATH, PINTA_PATH}) {
        SCOPED_TRACE(program);
        bool lumo = std::string(program) == LUMO_PATH;
        int pipes[2], errPipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        ASSERT_EQ(pipe(errPipes), 0);
        close(pipes[0]); // the reader has gone before anything is written
        pid_t child = fork();
        if (child == 0) {
            // An ignored signal stays ignored across exec. The write then fails with EPIPE, which
            // the program must report itself; otherwise SIGPIPE would end it without a message.
            signal(SIGPIPE, SIG_IGN);
            if (chdir(dir.path().c_str()) != 0)
                _exit(98);
            dup2(pipes[1], STDOUT_FILENO);
            dup2(errPipes[1], STDERR_FILENO);
            setsid();
            setenv("LC_ALL", "C", 1);
            execl(program, lumo ? "lumo" : "pinta", "-q", lumo ? "1:5" : "1:5/19999",
                  static_cast<char *>(nullptr));
            _exit(97);
        }
        close(pipes[1]);
        // As long as the parent holds a write end, read() below would never see the end of the
        // pipe and the loop would hang.
        close(errPipes[1]);
        std::string err;
        char chunk[4096];
        // Standard error is drained before waitpid(), so a child with much to say cannot block on
        // a full pipe while the parent waits for it to exit.
        for (ssize_t count; (count = read(errPipes[0], chunk, sizeof chunk)) > 0;)
            err.append(chunk, static_cast<std::size_t>(count));
        close(errPipes[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A death by signal has no exit status, so this must hold before WEXITSTATUS is used.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(err, "standard output: Broken pipe\n");
    }
}

} // namespace
