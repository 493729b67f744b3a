/*
 * Checks the searches for line starts, marked bytes and line ends in each form the processor can
 * run, first against results worked out by hand and then, on random texts, against the plain form.
 * The form in use is state shared by the whole process: the fixture switches it before each check
 * and puts the best one back after each test. Two helpers build the sets of marked bytes from
 * short strings, so that a case can state them in a table.
 */
#include "line_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// LINE_MARKS_BEST is not among them, as it serves only to restore the choice after a test.
const LineMarksForm kForms[] = {LINE_MARKS_PLAIN, LINE_MARKS_SSE2, LINE_MARKS_AVX2};

// Each string is a set of bytes, and an empty one leaves its set empty. The pair offset is the
// signed distance from a marked byte to its pair: 1 for the byte after it, -1 for the one before.
// The arrays are filled without a check of their size, so a longer set must fit them.
LineMarks marksOf(const char *starts, const char *bytes, const char *pair = "",
                  int pairOffset = 0) {
    // Zeroed first, because the loops below use the counts as their index and the second bytes
    // must be none unless withSeconds adds them.
    LineMarks marks = {};
    // The cast keeps a byte above 0x7F from becoming negative where char is signed.
    for (; *starts; ++starts)
        marks.starts[marks.startCount++] = static_cast<unsigned char>(*starts);
    for (; *bytes; ++bytes)
        marks.bytes[marks.byteCount++] = static_cast<unsigned char>(*bytes);
    for (; *pair; ++pair)
        marks.pair[marks.pairCount++] = static_cast<unsigned char>(*pair);
    marks.pairOffset = pairOffset;
    return marks;
}

// The same with the second bytes that a line start must have.
LineMarks withSeconds(LineMarks marks, const char *seconds) {
    // The marks came by value, so the caller's set stays without second bytes.
    for (; *seconds; ++seconds)
        marks.seconds[marks.secondCount++] = static_cast<unsigned char>(*seconds);
    return marks;
}

// Every form the processor has, each for one scope; the best one after.
class EachForm : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so that a test can't leave its form to the tests that
    // follow.
    void TearDown() override { useLineMarksForm(LINE_MARKS_BEST); }
    // The check runs once for each form and must not depend on how often that is, since it differs
    // between processors.
    template <typename Check> void forEachForm(Check check) {
        for (LineMarksForm form : kForms) {
            // A refusal means that the processor lacks the form; it is passed over and not counted
            // as a failure.
            if (!useLineMarksForm(form))
                continue;
            SCOPED_TRACE(testing::Message() << "form " << form);
            check();
        }
    }
};

// A text long enough for every vector width, with the place of interest far
// in: "x" repeated, then the tail.
std::string padded(const std::string &tail) {
    // 70 bytes fill two vectors of 32 and reach into a third, so the tail begins at offset 70 and
    // a form can't find it in its first step. The expected offsets count from there: in "qxq" with
    // "u" after it, the second "q" is at 72.
    return std::string(70, 'x') + tail;
}

// A start byte counts only at the beginning of a line, a marked byte anywhere, but with a pair
// given only if the pair is at its offset inside the text. The earliest of them all is the answer.
TEST_F(EachForm, FindsLineStartsAndBytes) {
    const struct {
        const char *title;
        std::string text;
        // Whether the first byte begins a line. The search can't tell by itself, as it has no byte
        // before its start to look at.
        bool fromStartsLine;
        const char *starts, *bytes, *pair;
        int pairOffset;
        long expected; // -1: none
    } cases[] = {
        {"a byte with its pair after it", padded("qxq") + "u", false, "", "q", "u", 1, 72},
        {"a byte with its pair before it", padded("uq"), false, "", "qQ", "uU", -1, 71},
        {"a byte without its pair", padded("qxqx"), false, "", "q", "u", 1, -1},
        {"a pair that would lie past the end", padded("q"), false, "", "q", "x", 1, -1},
        {"a pair that would lie before the start", "q" + std::string(40, 'x'), false, "", "q", "x",
         -1, -1},
        {"a Host line", padded("\nHost,1"), false, "ZRH", "", "", 0, 71},
        {"a Hub line counts as an H", padded("\nHub,1"), false, "H", "", "", 0, 71},
        {"an H inside a line is no start", padded("Hamburg\n"), false, "H", "", "", 0, -1},
        {"a start at the text's first byte", "Zone,2" + std::string(40, 'x'), true, "Z", "", "", 0,
         0},
        {"no start at the first byte mid-line", "Zone,2" + std::string(40, 'x'), false, "Z", "", "",
         0, -1},
        {"a byte anywhere", padded("abcq"), false, "", "q", "", 0, 73},
        {"either spelling", padded("Q") + "q", false, "", "qQ", "", 0, 70},
        {"the earlier of both kinds", padded("\nZone q"), false, "Z", "q", "", 0, 71},
        {"a byte before a start", padded("q\nZone"), false, "Z", "q", "", 0, 70},
        {"a CR LF line end", padded("\r\nRegion"), false, "ZRH", "", "", 0, 72},
        {"nothing marked", padded("abc\ndef\n"), false, "", "", "", 0, -1},
        {"a start just before the end", std::string(31, 'x') + "\nH", false, "H", "", "", 0, 32},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        forEachForm([&] {
            const char *from = c.text.data();
            const char *to = from + c.text.size();
            const char *found = nextLineMark(from, to, c.fromStartsLine,
                                             marksOf(c.starts, c.bytes, c.pair, c.pairOffset));
            // The search returns the end of the text when it finds nothing; -1 keeps that apart
            // from a real offset, whatever the length of the text.
            EXPECT_EQ(found == to ? -1 : found - from, c.expected);
        });
    }
}

TEST_F(EachForm, TakesALineStartWithItsSecondByte) {
    // With "o" and "e" as second bytes, Zone, Host and Region lines are found and Hub lines passed
    // over. In the first case the "H" of Hub at 71 is skipped and the one of Host at 77 found. A
    // start byte that ends the text has no second byte and so doesn't count.
    const LineMarks sections = withSeconds(marksOf("ZRH", ""), "oe");
    const struct {
        const char *title;
        std::string text;
        long expected;
    } cases[] = {
        {"a Host line", padded("\nHub,1\nHost,2"), 77},
        {"a Region line", padded("\nRegion,2"), 71},
        {"a line of a start byte alone", padded("\nH\n"), -1},
        {"a start byte last in the text", padded("\nH"), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        forEachForm([&] {
            const char *from = c.text.data();
            const char *to = from + c.text.size();
            const char *found = nextLineMark(from, to, false, sections);
            EXPECT_EQ(found == to ? -1 : found - from, c.expected);
        });
    }
}

TEST_F(EachForm, CountsLinesAndLineEnds) {
    // 13 bytes with line ends at 1, 4, 5, 8 and 11; the results below follow from these places.
    const std::string text = "a\n;c\n\nd\r\n;e\nf";
    forEachForm([&] {
        const char *from = text.data(), *to = from + text.size();
        // "a", the blank line, "d" and "f" begin lines; ";c" and ";e" are comments.
        EXPECT_EQ(countLineStarts(from, to, true, ';'), 4);
        // Now the first byte is taken as the middle of a line, so "a" no longer counts.
        EXPECT_EQ(countLineStarts(from, to, false, ';'), 3);
        // Goes in as the number of line ends to pass and comes back as the number still missing.
        // The third line end is at 5, so the result points to 6.
        int64_t count = 3;
        EXPECT_EQ(afterLineEnds(from, to, &count) - from, 6);
        EXPECT_EQ(count, 0);
        count = 10;
        EXPECT_EQ(afterLineEnds(from, to, &count), to);
        // The text has only five line ends, so 5 of the 10 remain and the pointer stops at the
        // end.
        EXPECT_EQ(count, 5);
        EXPECT_TRUE(hasBareLineEnd(from, to));
        const std::string crlf = "a\r\nb\r\n\r\nc";
        EXPECT_FALSE(hasBareLineEnd(crlf.data(), crlf.data() + crlf.size()));
        EXPECT_FALSE(hasBareLineEnd(crlf.data() + 3, crlf.data() + crlf.size()));
        const std::string blank = "\nabc";
        // A line end at the very first byte has no CR before it in the text, so it counts as bare.
        EXPECT_TRUE(hasBareLineEnd(blank.data(), blank.data() + blank.size()));
    });
}

// Random texts of nodelist bytes: every form answers as the plain one.
TEST_F(EachForm, AnswersAsThePlainForm) {
    // A fixed seed draws the same texts in every run, so a failure can be repeated.
    std::mt19937 random(20261224);
    // Few different bytes, so that marks, pairs and line ends often meet.
    const char alphabet[] = "\n\r;ZRHzq_ xX,0oe";
    // The pair offset of 40 reaches beyond a vector of 32 bytes, and the negative one looks back
    // before the marked byte.
    const LineMarks marks[] = {marksOf("ZRH", ""),
                               marksOf("Z", "qQ"),
                               marksOf("Z", ""),
                               marksOf("", "_ "),
                               marksOf("RH", "z"),
                               marksOf("ZRH", "qQ", "xX", 3),
                               marksOf("ZRH", "z", "_ ", -2),
                               marksOf("", "q", "z", 40),
                               withSeconds(marksOf("ZRH", ""), "oe"),
                               withSeconds(marksOf("Z", "q", "_", 1), "x")};
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 300, ' ');
        // The size of the alphabet includes its terminator, hence the one less in the draw below.
        for (char &c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        std::vector<std::string> answers[2];
        for (int pass = 0; pass < 2; ++pass) {
            auto record = [&] {
                std::string answer;
                const char *from = text.data(), *to = from + text.size();
                for (const LineMarks &m : marks) {
                    // The body moves p to the mark it found and the loop goes on one byte after
                    // it. Only the first call can begin a line: later the byte before p is a mark,
                    // and no set here contains a line end.
                    for (const char *p = from; p < to; ++p) {
                        p = nextLineMark(p, to, p == from, m);
                        answer += std::to_string(p - from) + " ";
                    }
                }
                // Steps of 7 let the searches start at places that fit no vector boundary. The
                // count runs from 0 to 4, so passing no line end at all is covered too.
                for (std::size_t skip = 0; skip < text.size(); skip += 7) {
                    answer += std::to_string(countLineStarts(from + skip, to, skip == 0, ';'));
                    int64_t count = static_cast<int64_t>(skip % 5);
                    answer += " " + std::to_string(afterLineEnds(from + skip, to, &count) - from);
                    answer += " " + std::to_string(count);
                    answer += hasBareLineEnd(from + skip, to) ? "b;" : ";";
                }
                answers[pass].push_back(answer);
            };
            // The plain form goes first and alone, as its answer is the one the others are
            // compared with.
            if (pass == 0) {
                useLineMarksForm(LINE_MARKS_PLAIN);
                record();
            } else {
                forEachForm(record);
            }
        }
        // An ASSERT, so that the first differing text ends the test. PrintToString shows its
        // control characters as escapes.
        for (const std::string &answer : answers[1])
            ASSERT_EQ(answer, answers[0][0]) << "text: " << testing::PrintToString(text);
    }
}

} // namespace
