// Text output streams: every "\n" is written as CR LF.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "temp_dir.h"
#include "text_output.h"

namespace {

TEST(TextOutput, WritesLineEndsAsCrLf) {
    TempDir dir;
    FILE *out = createTextOutputFile(dir.file("out").c_str());
    ASSERT_NE(out, nullptr);
    EXPECT_GE(textOutputDescriptor(out), 0);
    // A CR already in the text is not taken for half of a line end: "two\r\n" becomes "two\r\r\n".
    std::fputs("one\ntwo\r\n\n", out);
    std::fprintf(out, "%s\n", std::string(20000, 'x').c_str());
    std::fputs("no end", out);
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_EQ(dir.read("out"), "one\r\ntwo\r\r\n\r\n" + std::string(20000, 'x') + "\r\nno end");
}

TEST(TextOutput, ReportsAFullDevice) {
    // This device can be opened, but writing to it fails for lack of space. The short line may
    // wait in the stream's buffer, so the failure is looked for after the flush.
    FILE *out = createTextOutputFile("/dev/full");
    ASSERT_NE(out, nullptr);
    std::fputs("line\n", out);
    EXPECT_NE(std::fflush(out), 0);
    EXPECT_TRUE(std::ferror(out));
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(out);
}

TEST(TextOutput, FailsLikeOpenForAMissingDirectory) {
    errno = 0;
    EXPECT_EQ(createTextOutputFile("/nonexistent-kelvra-dir/out"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // A stream that createTextOutputFile did not make has no descriptor to give.
    EXPECT_EQ(textOutputDescriptor(stdin), -1);
}

} // namespace
