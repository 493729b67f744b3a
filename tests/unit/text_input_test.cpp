// Reading text files line by line as the nodelist tools do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "text_input.h"

namespace {

struct Read {
    std::string line;
    bool atEnd; // the end-of-file indicator after this read
};

// Every read of the file's text with a line buffer of size bytes, up to the
// first that returns nothing.
std::vector<Read> readAll(const std::string &content, std::size_t size, int64_t seek = -1) {
    TempDir dir;
    dir.write("text", content);
    static TextInput input;
    EXPECT_TRUE(openTextInput(&input, dir.file("text").c_str()));
    if (seek >= 0) {
        EXPECT_TRUE(seekTextInput(&input, seek));
    }
    std::vector<Read> reads;
    std::vector<char> line(size);
    while (readTextLine(&input, line.data(), size))
        reads.push_back({line.data(), textInputAtEnd(&input)});
    EXPECT_TRUE(textInputAtEnd(&input));
    EXPECT_EQ(closeTextInput(&input), 0);
    return reads;
}

struct Case {
    const char *title;
    std::string content;
    std::size_t size;
    std::vector<Read> expected;
};

TEST(TextInput, ReadsLinesAsText) {
    const std::string long510(510, 'a');
    const std::string long511(511, 'a');
    const std::string long600(600, 'b');
    const Case cases[] = {
        {"CR LF folds into one line end",
         "one\r\ntwo\r\n",
         512,
         {{"one\n", false}, {"two\n", false}}},
        {"lone LF ends a line", "one\ntwo\n", 512, {{"one\n", false}, {"two\n", false}}},
        {"lone CR is ordinary", "a\rb\r\n", 512, {{"a\rb\n", false}}},
        {"CR CR LF keeps the first CR", "a\r\r\n", 512, {{"a\r\n", false}}},
        {"last line without line end sets the indicator",
         "one\r\nlast",
         512,
         {{"one\n", false}, {"last", true}}},
        {"final 0x1A is not read", "one\r\n\x1a", 512, {{"one\n", false}}},
        {"final 0x1A after a last line without end", "last\x1a", 512, {{"last", true}}},
        {"0x1A elsewhere is ordinary",
         "a\x1a"
         "b\r\n\x1a\x1a",
         512,
         {{"a\x1a"
           "b\n",
           false},
          {"\x1a", true}}},
        {"empty file", "", 512, {}},
        {"only 0x1A", "\x1a", 512, {}},
        {"CR at the very end is ordinary", "a\r", 512, {{"a\r", true}}},
        {"510 characters and the line end fit", long510 + "\r\n", 512, {{long510 + "\n", false}}},
        {"511 characters leave the line end for the next read",
         long511 + "\r\n",
         512,
         {{long511, false}, {"\n", false}}},
        {"a longer line comes in pieces",
         long600 + "\r\n",
         512,
         {{std::string(511, 'b'), false}, {std::string(89, 'b') + "\n", false}}},
        {"511 characters and no line end at the end", long511, 512, {{long511, false}}},
        {"pieces of a small buffer",
         "abcdefg\n",
         4,
         {{"abc", false}, {"def", false}, {"g\n", false}}},
        {"CR LF right after a full piece", "abc\r\n", 4, {{"abc", false}, {"\n", false}}},
        {"CR LF completing a piece", "ab\r\n", 4, {{"ab\n", false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<Read> reads = readAll(c.content, c.size);
        ASSERT_EQ(reads.size(), c.expected.size());
        for (std::size_t i = 0; i < reads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(reads[i].line, c.expected[i].line);
            EXPECT_EQ(reads[i].atEnd, c.expected[i].atEnd);
        }
    }
}

// Lines that straddle the reader's own buffer are read as any other.
TEST(TextInput, ReadsAcrossItsBuffer) {
    std::string content;
    std::vector<std::string> expected;
    for (int i = 0; content.size() < 3 * TEXT_INPUT_CAPACITY; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(i % 97, '.');
        content += line + "\r\n";
        expected.push_back(line + "\n");
    }
    content += "\x1a";
    std::vector<Read> reads = readAll(content, 512);
    ASSERT_EQ(reads.size(), expected.size());
    for (std::size_t i = 0; i < reads.size(); ++i)
        ASSERT_EQ(reads[i].line, expected[i]) << i;
}

TEST(TextInput, SeeksToAByteOffset) {
    std::vector<Read> reads = readAll("first\r\nsecond\r\n", 512, 3);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].line, "st\n");
    EXPECT_EQ(reads[1].line, "second\n");

    reads = readAll("first\r\nsecond\r\n", 512, 6); // between CR and LF
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].line, "\n");
}

TEST(TextInput, RefusesMissingFilesAndDirectories) {
    TempDir dir;
    static TextInput input;
    errno = 0;
    EXPECT_FALSE(openTextInput(&input, dir.file("missing").c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(openTextInput(&input, dir.path().c_str()));
    EXPECT_EQ(errno, EISDIR);
}

TEST(TextInput, GivesTheFileSize) {
    TempDir dir;
    dir.write("text", "12345\r\n\x1a");
    static TextInput input;
    ASSERT_TRUE(openTextInput(&input, dir.file("text").c_str()));
    EXPECT_EQ(textInputSize(&input), 8);
    closeTextInput(&input);
}

} // namespace

namespace {

// The reads that follow skipping before each read.
std::vector<std::string> readSkipping(const std::string &content, std::size_t size,
                                      const char *firsts) {
    TempDir dir;
    dir.write("text", content);
    static TextInput input;
    EXPECT_TRUE(openTextInput(&input, dir.file("text").c_str()));
    std::vector<std::string> reads;
    std::vector<char> line(size);
    for (;;) {
        skipTextLines(&input, size, firsts, std::strlen(firsts));
        if (!readTextLine(&input, line.data(), size))
            break;
        reads.emplace_back(line.data());
    }
    closeTextInput(&input);
    return reads;
}

TEST(TextInput, SkipsLinesThatCannotMatter) {
    const struct {
        const char *title;
        std::string content;
        std::size_t size;
        std::vector<std::string> expected;
    } cases[] = {
        {"only lines that begin with a first are read",
         ",1\r\nZone,2\r\n,3\r\nHost\r\n",
         512,
         {"Zone,2\n", "Host\n"}},
        {"a last line without line end is read", ",1\r\n,2", 512, {",2"}},
        // The last piece ends with the line end and is skipped like a line.
        {"a long line is read in pieces", ",abcdef\r\n,1\r\n", 4, {",ab", "cde"}},
        {"a line that just fits is skipped", ",a\r\nZ\r\n", 4, {"Z\n"}},
        {"one character more is not", ",ab\r\nZ\r\n", 4, {",ab", "Z\n"}},
        {"nothing to skip", "", 512, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(readSkipping(c.content, c.size, "ZH"), c.expected);
    }
}

} // namespace
