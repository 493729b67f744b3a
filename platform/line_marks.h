// Finding what matters in a buffer of nodelist lines a vector at a time, as
// grep and wc find their bytes: the start of a line that begins with one of
// a few bytes (a Zone, Region or Host line), a byte anywhere (a searched
// text's rarest character, in both its spellings), and line ends counted.
// The vector form is chosen for the processor when first used; every form
// gives the same answer.
#ifndef PLATFORM_LINE_MARKS_H
#define PLATFORM_LINE_MARKS_H

#include <cstddef>
#include <cstdint>

enum { LINE_MARK_STARTS = 3, LINE_MARK_BYTES = 2 };

struct LineMarks {
    unsigned char starts[LINE_MARK_STARTS]; // a line that begins with one of these,
    int startCount;
    unsigned char seconds[LINE_MARK_BYTES]; // then one of these (none: any byte)
    int secondCount;
    unsigned char bytes[LINE_MARK_BYTES]; // or one of these anywhere,
    int byteCount;
    unsigned char pair[LINE_MARK_BYTES]; // with one of these pairOffset bytes away
    int pairCount;                       // (none: any byte there)
    int pairOffset;
};

// The first place p in [from, to) where a line begins with one of
// marks.starts followed by one of marks.seconds (a line begins at from when
// fromStartsLine, and at any later p when p[-1] is "\n") or that holds one
// of marks.bytes, with one of marks.pair at p + pairOffset; every byte
// compared lies inside [from, to), and none outside is read. to when there
// is none.
const char *nextLineMark(const char *from, const char *to, bool fromStartsLine,
                         const LineMarks &marks);

// The lines that begin in [from, to) (as nextLineMark counts beginnings)
// whose first byte is not except.
int64_t countLineStarts(const char *from, const char *to, bool fromStartsLine, char except);

// The place just after the count-th "\n" of [from, to), or to when there are
// fewer; *count is lessened by the line ends passed.
const char *afterLineEnds(const char *from, const char *to, int64_t *count);

// True when a "\n" of [from, to) does not follow a CR (at from, the byte
// before counts as no CR).
bool hasBareLineEnd(const char *from, const char *to);

// The forms of the search, for tests and benchmarks: each answers alike.
enum LineMarksForm {
    LINE_MARKS_PLAIN, // a byte at a time
    LINE_MARKS_SSE2,  // 16 bytes at a time
    LINE_MARKS_AVX2,  // 32 bytes at a time
    LINE_MARKS_BEST,  // the widest the processor has: the default
};

// Makes every later call use form; false (and nothing changed) when the
// processor lacks it.
bool useLineMarksForm(LineMarksForm form);

#endif
