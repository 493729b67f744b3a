// The table reads its net twice: once for the widths, once for the rows. A
// second reading that cannot be made, or that finds other lines, is a read
// error of the nodelist and never a table with a wrong count.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "box_chars.h"
#include "kelvra.h"
#include "list_settings.h"
#include "nodelist_session.h"
#include "result_output.h"
#include "run_list.h"

namespace {

// A text in memory that a test may change or refuse to reread.
struct MemoryText {
    std::string text, afterSeek;
    // The next byte to read. It must not exceed the size of text, because readMemory subtracts the
    // two as unsigned numbers.
    std::size_t at;
    bool seekFails, changeAfterSeek;
};

// Gives as many bytes as fit in room or remain, and moves the position past them; once the text is
// used up it returns 0.
long readMemory(void *state, char *data, std::size_t room) {
    MemoryText *memory = static_cast<MemoryText *>(state);
    std::size_t count = std::min(room, memory->text.size() - memory->at);
    memory->text.copy(data, count, memory->at);
    memory->at += count;
    return static_cast<long>(count);
}

// A refused seek leaves text and position as they were. Otherwise the text is swapped before the
// position is set, so reads before the first seek see text and reads after it see afterSeek.
bool seekMemory(void *state, int64_t offset) {
    MemoryText *memory = static_cast<MemoryText *>(state);
    if (memory->seekFails)
        return false;
    if (memory->changeAfterSeek)
        memory->text = memory->afterSeek;
    memory->at = static_cast<std::size_t>(offset);
    return true;
}

int64_t sizeOfMemory(void *state) {
    return static_cast<int64_t>(static_cast<MemoryText *>(state)->text.size());
}

int closeMemory(void *) {
    return 0;
}

const char *memoryFailure(void *state) {
    return static_cast<MemoryText *>(state)->seekFails ? "Damaged archive" : nullptr;
}

const TextSource kMemorySource = {readMemory, seekMemory, sizeOfMemory, closeMemory, memoryFailure};

struct Listed {
    std::string out, err;
    bool readFailed;
};

// memory is taken by value, so the swap in seekMemory changes this call's copy alone. The input
// holds a pointer to that copy, which ends with the call; the results are therefore gathered
// before it returns.
Listed listTable(MemoryText memory) {
    static NodelistSession session;
    // The session is static, so without this reset the state of one call would carry over into the
    // next.
    session = NodelistSession{};
    std::snprintf(session.path, sizeof session.path, "nodelist.z52");
    startTextInput(&session.input, &kMemorySource, &memory, -1, session.path, nullptr);
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    FILE *savedErr = stderr;
    stderr = err;
    NOISYMODE = 0;
    listSettings = ListSettings{};
    listSettings.formatted = true;
    ResultOutput output = {out, "standard output", 0, false, true};
    listNet(&session, &output, boxGlyphsForLocale(), 1, 5);
    stderr = savedErr;
    NOISYMODE = 1;
    listSettings = ListSettings{};
    // Reads a temporary file back from its start and closes it, so it may be called just once for
    // each file.
    auto contents = [](FILE *file) {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(file);
        return text;
    };
    return {contents(out), contents(err), nodelistReadFailed(&session)};
}

// The Host line and the two node lines between the Zone lines make up the 3 systems that the first
// test expects.
const std::string kNet = "Zone,1\nHost,5,Net\n,1,One\n,2,Two\nZone,2\n";

TEST(TableReading, DrawsTheNetFromTwoEqualReadings) {
    Listed listed = listTable({kNet, "", 0, false, false});
    EXPECT_NE(listed.out.find("   3 Systems Found"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.err, "");
    EXPECT_FALSE(listed.readFailed);
}

TEST(TableReading, ReportsASecondReadingThatCannotBeMade) {
    Listed listed = listTable({kNet, "", 0, true, false});
    // When the second reading cannot start, not even the top of a table may have been written.
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.err, "nodelist.z52: Damaged archive\n");
    EXPECT_TRUE(listed.readFailed);
}

TEST(TableReading, WritesNoCountForANetThatChanged) {
    // The rewritten text has the same size and number of lines as kNet and differs only in "Uno"
    // for "One", so comparing sizes or counts would not reveal it. The output is searched for the
    // count line only; it is not required to be empty.
    for (const std::string &changed :
         {std::string("Zone,1\nHost,5,Net\n,1,One\nZone,2\n"),            // truncated
          std::string("Zone,1\nHost,5,Net\n,1,One\n,3,Three\n,4,Four\n"), // longer
          std::string("Zone,1\nHost,5,Net\n,1,Uno\n,2,Two\nZone,2\n")}) { // rewritten
        SCOPED_TRACE(changed);
        Listed listed = listTable({kNet, changed, 0, false, true});
        EXPECT_EQ(listed.out.find("Found"), std::string::npos) << listed.out;
        EXPECT_EQ(listed.err, "nodelist.z52: changed while it was read\n");
        EXPECT_TRUE(listed.readFailed);
    }
}

} // namespace
