// Reading text files line by line as the nodelist tools do.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "temp_dir.h"
#include "text_input.h"

namespace {

// What one call of readTextLine gave, with the state it left behind.
struct Read {
    std::string line;
    // Set when the read ran into the end of the text. A last line that has its line end, or that
    // just fills the buffer, does not set it; the next read, which returns nothing, does.
    bool atEnd; // the end-of-file indicator after this read
};

// Every read of the file's text with a line buffer of size bytes, up to the
// first that returns nothing.
std::vector<Read> readAll(const std::string &content, std::size_t size, int64_t seek = -1) {
    TempDir dir;
    dir.write("text", content);
    // One object serves every call, so opening it must clear what the file before left in it: its
    // bytes, its end indicator and its position.
    static TextInput input;
    EXPECT_EQ(openTextInput(&input, dir.file("text").c_str()), TEXT_OPENED);
    // The default of -1 means no seek; an offset of 0 would still be a real one.
    if (seek >= 0) {
        EXPECT_TRUE(seekTextInput(&input, seek));
    }
    std::vector<Read> reads;
    std::vector<char> line(size);
    // A line holds at least its line end, so a length of 0 can only mean the end. The string is
    // built from the length, since a line may contain NUL bytes, and the indicator is taken at
    // once, before the next read can change it.
    while (std::size_t length = readTextLine(&input, line.data(), size))
        reads.push_back({std::string(line.data(), length), textInputAtEnd(&input)});
    // The read that returned nothing must have set the indicator, also where the last line did
    // not.
    EXPECT_TRUE(textInputAtEnd(&input));
    EXPECT_EQ(closeTextInput(&input), 0);
    return reads;
}

// length bytes of CR LF pairs.
std::string crlfRun(std::size_t length) {
    // Grows by pairs, so an odd length comes out one byte longer. Callers that count lines go by
    // the size of the run, half of which is its number of line ends.
    std::string run;
    while (run.size() < length)
        run += "\r\n";
    return run;
}

struct Case {
    const char *title;
    std::string content;
    std::size_t size;
    std::vector<Read> expected;
};

// Two rules meet in these cases. CR LF becomes one '\n' while a CR on its own stays, and 0x1A ends
// the text only if nothing but line ends and more such marks follow it. A buffer of 512 gives at
// most 511 characters a read, the line end counted after folding: 510 letters and CR LF fit in one
// read, 511 letters leave the '\n' for the next.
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
        {"0x1A followed by line ends alone ends the text",
         "one\r\n\x1a\r\n",
         512,
         {{"one\n", false}}},
        {"0x1A then CR LF then more line ends", "one\n\x1a\r\n\n\r", 512, {{"one\n", false}}},
        {"0x1A elsewhere is ordinary",
         "a\x1a"
         "b\r\n\x1a"
         "c",
         512,
         {{"a\x1a"
           "b\n",
           false},
          {"\x1a"
           "c",
           true}}},
        {"0x1A padded with further marks and line ends ends the text",
         "one\r\n\x1a\x1a\r\n\x1a\x1a\x1a",
         512,
         {{"one\n", false}}},
        {"0x1A padding with text after it is ordinary",
         "one\r\n\x1a\x1a\r\nx",
         512,
         {{"one\n", false}, {"\x1a\x1a\n", false}, {"x", true}}},
        {"0x1A before text is ordinary",
         "\x1a\r\nnext\r\n",
         512,
         {{"\x1a\n", false}, {"next\n", false}}},
        {"NUL bytes are characters",
         std::string("a\0b\r\nc", 6),
         512,
         {{std::string("a\0b\n", 4), false}, {"c", true}}},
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
        {"a buffer larger than the reader's is clamped to it",
         std::string(TEXT_INPUT_CAPACITY + 10, 'x') + "\x1a" + "y",
         TEXT_INPUT_CAPACITY + 100,
         {{std::string(TEXT_INPUT_CAPACITY - 1, 'x'), false},
          {std::string(11, 'x') + "\x1a" + "y", true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<Read> reads = readAll(c.content, c.size);
        // Must hold before the loop, which uses the same index for both lists.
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
    // The varying run of dots gives the lines different lengths, so the buffer's edges fall at
    // different places in them. No line comes near 511 characters, so each one is a single read.
    for (std::size_t i = 0; content.size() < 3 * TEXT_INPUT_CAPACITY; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(i % 97, '.');
        content += line + "\r\n";
        expected.push_back(line + "\n");
    }
    // The closing mark is not among the expected lines: it must vanish even after several fills of
    // the buffer.
    content += "\x1a";
    std::vector<Read> reads = readAll(content, 512);
    ASSERT_EQ(reads.size(), expected.size());
    for (std::size_t i = 0; i < reads.size(); ++i)
        ASSERT_EQ(reads[i].line, expected[i]) << i;
}

// The end mark decides by what follows it however far the line ends run,
// past the reader's own buffer.
TEST(TextInput, LooksPastItsBufferForTheEndMark) {
    // Longer than the whole buffer, so what follows the mark cannot be known from the bytes held
    // at one time.
    const std::string run = crlfRun(TEXT_INPUT_CAPACITY + 5000);
    std::vector<Read> reads = readAll("one\r\n\x1a" + run, 512);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].line, "one\n");

    reads = readAll("one\r\n\x1a" + run + "after", 512);
    // The text after the run makes the mark ordinary, and every line end counts again: "one", the
    // mark with the first CR LF, the other run.size() / 2 - 1 empty lines, and "after".
    ASSERT_EQ(reads.size(), 2 + run.size() / 2);
    EXPECT_EQ(reads[1].line, "\x1a\n");
    EXPECT_EQ(reads.back().line, "after");

    // The mark where the buffer's first fill ends, its padding running on
    // into the next: the same rule.
    for (std::size_t at = TEXT_INPUT_CAPACITY - 3; at <= TEXT_INPUT_CAPACITY + 1; ++at) {
        SCOPED_TRACE(at);
        const std::string before = std::string(at - 1, 'x') + "\n";
        reads = readAll(before + "\x1a" + crlfRun(9000), 512);
        // The at - 1 letters come in pieces of 511, the last of which has room for the line end.
        // By the same sum 1000 letters would take (1000 + 510) / 511 = 2 reads, of 511 letters and
        // of 489 with the '\n'.
        std::size_t lines = (at - 1 + 510) / 511;
        EXPECT_EQ(reads.size(), lines);
        reads = readAll(before + "\x1a" + crlfRun(9000) + "after", 512);
        // The 9000 bytes are 4500 line ends. The first goes with the mark, 4499 are empty lines,
        // and "after" is the one read more.
        EXPECT_EQ(reads.size(), lines + 1 + 4500);
        EXPECT_EQ(reads.back().line, "after");
    }
}

// Offsets count the bytes of the file, with each CR, and not the characters handed out. Offset 3
// is the "s" of "first", and reading starts there as if a line did.
TEST(TextInput, SeeksToAByteOffset) {
    std::vector<Read> reads = readAll("first\r\nsecond\r\n", 512, 3);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].line, "st\n");
    EXPECT_EQ(reads[1].line, "second\n");

    reads = readAll("first\r\nsecond\r\n", 512, 6); // between CR and LF
    ASSERT_EQ(reads.size(), 2u);
    // The LF at offset 6 has no CR before it in what is read, so it ends an empty line of its own.
    EXPECT_EQ(reads[0].line, "\n");
}

TEST(TextInput, TakesRegularFilesOnly) {
    TempDir dir;
    static TextInput input;
    // Cleared first, so that the ENOENT checked below can only come from this open.
    errno = 0;
    EXPECT_EQ(openTextInput(&input, dir.file("missing").c_str()), TEXT_OPEN_FAILED);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(openTextInput(&input, dir.path().c_str()), TEXT_OPEN_FAILED);
    EXPECT_EQ(errno, EISDIR);
    // Nobody writes to this FIFO, and a plain blocking open for reading would wait for a writer.
    // The open must therefore find out what it has without waiting, or the test would hang.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(openTextInput(&input, dir.file("fifo").c_str()), TEXT_NOT_REGULAR);
    EXPECT_EQ(openTextInput(&input, "/dev/null"), TEXT_NOT_REGULAR);
}

// Counts the calls of noteError. Two tests share it, so each sets it to 0 before it opens its
// file.
int reportedErrors;

// The error callback given to openTextInput. It also checks the code it is handed, so a report
// with another error fails the test that caused it.
void noteError(const TextInput *, int error) {
    ++reportedErrors;
    EXPECT_EQ(error, EIO);
}

TEST(TextInput, EndsTheTextAtAReadErrorAndReportsItOnce) {
    static TextInput input;
    reportedErrors = 0;
    TempDir dir;
    dir.write("text", "one\ntwo\n");
    ASSERT_EQ(openTextInput(&input, dir.file("text").c_str(), noteError), TEXT_OPENED);
    // A copy of the real source in which only read is replaced, so closing still works on the open
    // file. The input keeps a pointer to it, so it has to live until closeTextInput.
    static TextSource failing = *input.source;
    failing.read = [](void *, char *, std::size_t) -> long {
        errno = EIO;
        return -1;
    };
    // Put in place after the open, which thus succeeds as usual; the first read of the text is the
    // first to fail.
    input.source = &failing;
    char line[512];
    // Returns 0 as at an ordinary end, though two lines are in the file. A caller tells the two
    // apart by input.error or by the callback.
    EXPECT_EQ(readTextLine(&input, line, sizeof line), 0u);
    EXPECT_TRUE(textInputAtEnd(&input));
    // A second try finds the text already ended: it returns 0 again and must not report again, as
    // the count below shows.
    EXPECT_EQ(readTextLine(&input, line, sizeof line), 0u);
    EXPECT_EQ(input.error, EIO);
    EXPECT_EQ(reportedErrors, 1);
    closeTextInput(&input);
}

// A failure met while reading ahead is reached, and reported, only once
// every byte before it has been taken.
TEST(TextInput, ReportsAFailureWhereReadingReachesIt) {
    static TextInput input;
    reportedErrors = 0;
    TempDir dir;
    // The file can be empty because the replaced read supplies every byte.
    dir.write("text", "");
    ASSERT_EQ(openTextInput(&input, dir.file("text").c_str(), noteError), TEXT_OPENED);
    static TextSource failing = *input.source;
    // Static, since a lambda without captures can use it where it could not use a local variable.
    static int reads;
    // A static is initialised only once, so the count is set back here for a test that is run
    // again in the same process.
    reads = 0;
    failing.read = [](void *, char *data, std::size_t room) -> long {
        // The first call gives both lines and each later one fails. The test for room keeps the
        // copy of 8 bytes inside the space offered.
        if (reads++ > 0 || room < 8) {
            errno = EIO;
            return -1;
        }
        std::memcpy(data, "one\ntwo\n", 8);
        return 8;
    };
    input.source = &failing;
    char line[512];
    EXPECT_EQ(readTextLine(&input, line, sizeof line), 4u);
    EXPECT_EQ(readTextLine(&input, line, sizeof line), 4u);
    // The reader may already have met the failure while filling its buffer, but both lines came
    // before it, so neither the callback nor input.error may show it yet.
    EXPECT_EQ(reportedErrors, 0);
    EXPECT_EQ(input.error, 0);
    // With all 8 bytes taken, this read is the one that reaches the failure; it returns 0 and
    // makes the one report.
    EXPECT_EQ(readTextLine(&input, line, sizeof line), 0u);
    EXPECT_EQ(reportedErrors, 1);
    EXPECT_EQ(input.error, EIO);
    closeTextInput(&input);
}

TEST(TextInput, GivesTheFileSize) {
    TempDir dir;
    dir.write("text", "12345\r\n\x1a");
    static TextInput input;
    ASSERT_EQ(openTextInput(&input, dir.file("text").c_str()), TEXT_OPENED);
    // The size is that of the file as stored, not of the text read from it: five digits, CR, LF
    // and the final mark make 8, though reading gives 6 characters.
    EXPECT_EQ(textInputSize(&input), 8);
    closeTextInput(&input);
}

} // namespace

namespace {

// The lines that remain when those beginning with one of skipped are passed
// over in the buffer: the same lines as plain reads give.
std::vector<std::string> readPassing(const std::string &content, std::size_t size,
                                     const char *skipped) {
    // Each line found is then either passed over or taken, which moves the input on to the next;
    // the loop relies on one of the two being done every time.
    TempDir dir;
    dir.write("text", content);
    static TextInput input;
    EXPECT_EQ(openTextInput(&input, dir.file("text").c_str()), TEXT_OPENED);
    std::vector<std::string> reads;
    std::vector<char> buffer(size);
    TextLine line;
    // Finds the next line, or piece of one, that fits a buffer of size bytes, before anything is
    // copied to the caller. The first character can thus be looked at while the line is still in
    // the reader's buffer.
    while (findTextLine(&input, size, &line)) {
        // A line found has at least one character, so start[0] is there to read. strchr also
        // matches the NUL that ends skipped, so a line beginning with a NUL byte is passed over
        // too.
        if (std::strchr(skipped, line.start[0])) {
            passTextLine(&input, line);
            continue;
        }
        // The buffer has the same size that the search was given, so the line fits. It is measured
        // by the length returned, and the expected texts show the CR LF already folded into '\n'.
        std::size_t length = takeTextLine(&input, line, buffer.data());
        reads.emplace_back(buffer.data(), length);
    }
    closeTextInput(&input);
    return reads;
}

// Passing over must leave the input just where taking would. With a buffer of 4 the first line
// comes as ",ab", "cde" and "fg\n", and each piece is judged by its own first character: only
// ",ab" is dropped, and then the line ",1".
TEST(TextInput, PassesOverLinesInItsBuffer) {
    const struct {
        const char *title;
        std::string content;
        std::size_t size;
        std::vector<std::string> expected;
    } cases[] = {
        {"lines passed over", ",1\r\nZone,2\r\n,3\r\nHost\r\n", 512, {"Zone,2\n", "Host\n"}},
        {"a last line without line end", ",1\r\nZ,2", 512, {"Z,2"}},
        {"pieces are lines of their own", ",abcdefg\r\n,1\r\n", 4, {"cde", "fg\n"}},
        {"nothing at all", "", 512, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(readPassing(c.content, c.size, ","), c.expected);
    }
}

} // namespace
