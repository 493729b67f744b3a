/*
 * Answers four questions about a byte range through a table of function pointers, one table for
 * each form: plain, SSE2 or AVX2. The first call that needs the table picks the best form and
 * keeps it in a static pointer, which useLineMarksForm can replace. Searches for line starts alone
 * go round the table to memchr loops, unless the plain form was asked for. The range is half open,
 * and the caller says whether its first byte begins a line, since the byte before it is not read.
 */
#include "line_marks.h"

#include <cstring>

#include "line_marks_forms.h"
#include "processor_features.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#define LINE_MARKS_X86 1
#endif

#include "line_marks_vector.h"

namespace {

// A byte at a time, where no vector form is built.
struct PlainMarks {
    static const char *nextLineMark(const char *from, const char *to, bool fromStartsLine,
                                    const LineMarks &marks) {
        const MarkBytes m = markBytesOf(marks);
        for (const char *p = from; p < to; ++p) {
            // p[-1] is read only past from, so a range may begin at the very start of a buffer.
            bool lineStart = p == from ? fromStartsLine : p[-1] == '\n';
            if ((lineStart && isStart(m, p, to)) || isByteMark(m, p, from, to))
                return p;
        }
        return to;
    }
    static int64_t countLineStarts(const char *from, const char *to, bool fromStartsLine,
                                   char except) {
        int64_t count = 0;
        for (const char *p = from; p < to; ++p) {
            bool lineStart = p == from ? fromStartsLine : p[-1] == '\n';
            // "A\n;B\nC" with except ';' and a line starting at from counts A and C: 2. A newline
            // that ends the range adds nothing, as no byte follows it.
            count += lineStart && *p != except ? 1 : 0;
        }
        return count;
    }
    static const char *afterLineEnds(const char *from, const char *to, int64_t *count) {
        const char *p = from;
        // The count is tested before each step, so the loop stops one past the last newline
        // wanted. In "a\nb\nc" a count of 2 stops at offset 4 with 0 left; a count of 3 reaches to
        // with 1 left. A count of 0 or less returns from at once.
        for (; p<to && * count> 0; ++p) {
            if (*p == '\n')
                --*count;
        }
        return p;
    }
    static bool hasBareLineEnd(const char *from, const char *to) {
        for (const char *p = from; p < to; ++p) {
            // "a\r\nb\n" is true for its second newline, which follows b. When a CR LF pair is
            // split between two ranges, the LF at from counts as bare.
            if (*p == '\n' && (p == from || p[-1] != '\r'))
                return true;
        }
        return false;
    }
};

const LineMarksCalls kPlainLineMarks = {
    PlainMarks::nextLineMark,
    PlainMarks::countLineStarts,
    PlainMarks::afterLineEnds,
    PlainMarks::hasBareLineEnd,
};

#ifdef LINE_MARKS_X86
// SSE2 is every x86-64 processor's.
struct Sse2 {
    typedef __m128i Type;
    static const int width = 16;
    static Type load(const char *p) {
        // The unaligned load lets a vector start at any byte of the buffer.
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    }
    static Type set1(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
    static Type none() { return _mm_setzero_si128(); }
    static Type eq(Type a, Type b) { return _mm_cmpeq_epi8(a, b); }
    static Type both(Type a, Type b) { return _mm_and_si128(a, b); }
    static Type either(Type a, Type b) { return _mm_or_si128(a, b); }
    // The intrinsic complements its first operand: the result is b with the bits of a cleared.
    static Type butNot(Type a, Type b) { return _mm_andnot_si128(a, b); }
    // One bit per byte, the lowest for the lowest address, so the lowest set bit is the first
    // match.
    static uint32_t bits(Type a) { return static_cast<uint32_t>(_mm_movemask_epi8(a)); }
};

const LineMarksCalls kSse2LineMarks = {
    VectorMarks<Sse2>::nextLineMark,
    VectorMarks<Sse2>::countLineStarts,
    VectorMarks<Sse2>::afterLineEnds,
    VectorMarks<Sse2>::hasBareLineEnd,
};
#endif

const LineMarksCalls *formCalls(LineMarksForm form) {
    switch (form) {
    case LINE_MARKS_PLAIN: return &kPlainLineMarks;
#ifdef LINE_MARKS_X86
    case LINE_MARKS_SSE2: return &kSse2LineMarks;
    // The processor is asked before the table is handed out, since an AVX2 instruction on one
    // without it would end the program. Null tells useLineMarksForm to refuse.
    case LINE_MARKS_AVX2: return processorHasAvx2() ? &kAvx2LineMarks : nullptr;
    case LINE_MARKS_BEST: return processorHasAvx2() ? &kAvx2LineMarks : &kSse2LineMarks;
#else
    case LINE_MARKS_BEST: return &kPlainLineMarks;
    default: return nullptr;
#endif
    }
    return nullptr;
}

// Null until a form is needed or set. It is a plain pointer without a lock.
const LineMarksCalls *chosen;

const LineMarksCalls &calls() {
    if (!chosen)
        chosen = formCalls(LINE_MARKS_BEST);
    return *chosen;
}

// The hunts, marks of line starts alone, are memchr loops: the vector
// form was measured level with them. A start byte alone (a Zone line's Z,
// rare in nodelists) is found by memchr itself; several are looked for at
// every line start, the lines found by memchr.
bool isHunt(const LineMarks &marks) {
    return marks.byteCount == 0 && marks.startCount > 0;
}

// Repeats of the same byte count as one, so starts of Z, Z, Z still allow the single memchr
// search.
bool isOneStartAlone(const LineMarks &marks) {
    for (int i = 1; i < marks.startCount; ++i) {
        if (marks.starts[i] != marks.starts[0])
            return false;
    }
    return true;
}

// The line that begins at p (to ahead) begins with a start mark and its
// second byte.
bool beginsWithStart(const LineMarks &marks, const char *p, const char *to) {
    unsigned char first = static_cast<unsigned char>(p[0]);
    // The length is startCount, so unused places in starts are not compared.
    if (!std::memchr(marks.starts, first, static_cast<std::size_t>(marks.startCount)))
        return false;
    if (marks.secondCount == 0)
        return true;
    // A line whose first byte is the last of the range cannot match when a second byte is wanted;
    // the length test comes first so that p[1] stays inside.
    return to - p >= 2 && std::memchr(marks.seconds, static_cast<unsigned char>(p[1]),
                                      static_cast<std::size_t>(marks.secondCount));
}

const char *huntOneStart(const char *from, const char *to, bool fromStartsLine,
                         const LineMarks &marks) {
    for (const char *p = from; p < to; ++p) {
        p = static_cast<const char *>(
            std::memchr(p, marks.starts[0], static_cast<std::size_t>(to - p)));
        if (!p)
            return to;
        // In "AZ\nZone" the Z at offset 1 follows A and is passed over; the one at offset 3
        // follows a newline and is returned.
        if ((p == from ? fromStartsLine : p[-1] == '\n') && beginsWithStart(marks, p, to))
            return p;
    }
    return to;
}

const char *huntLineStarts(const char *from, const char *to, bool fromStartsLine,
                           const LineMarks &marks) {
    const char *p = from;
    // A range that begins inside a line has its remainder skipped first, or a start byte there
    // would be taken for a line's beginning.
    if (!fromStartsLine) {
        p = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(to - p)));
        if (!p)
            return to;
        ++p;
    }
    while (p < to) {
        if (beginsWithStart(marks, p, to))
            return p;
        p = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(to - p)));
        if (!p)
            return to;
        // This may step to the end of the range when the newline was its last byte; the loop test
        // then ends the search before p is read.
        ++p;
    }
    return to;
}

} // namespace

const char *nextLineMark(const char *from, const char *to, bool fromStartsLine,
                         const LineMarks &marks) {
    // A null pointer passes this test too, so a hunt can run before any form is chosen, and it
    // leaves the choice open. Asking for the plain form turns the memchr loops off, which keeps it
    // a true byte-by-byte reference.
    if (chosen != &kPlainLineMarks && isHunt(marks)) {
        return isOneStartAlone(marks) ? huntOneStart(from, to, fromStartsLine, marks)
                                      : huntLineStarts(from, to, fromStartsLine, marks);
    }
    return calls().nextLineMark(from, to, fromStartsLine, marks);
}

int64_t countLineStarts(const char *from, const char *to, bool fromStartsLine, char except) {
    return calls().countLineStarts(from, to, fromStartsLine, except);
}

const char *afterLineEnds(const char *from, const char *to, int64_t *count) {
    return calls().afterLineEnds(from, to, count);
}

bool hasBareLineEnd(const char *from, const char *to) {
    return calls().hasBareLineEnd(from, to);
}

bool useLineMarksForm(LineMarksForm form) {
    const LineMarksCalls *found = formCalls(form);
    if (found)
        chosen = found;
    return found != nullptr;
}
