// The vector forms of the line marks' searches, written once over a vector
// of W bytes: each line_marks source instantiates it for the width that it
// is compiled for. Private to them.
#ifndef PLATFORM_LINE_MARKS_VECTOR_H
#define PLATFORM_LINE_MARKS_VECTOR_H

#include <cstddef>
#include <cstdint>

#include "line_marks.h"

// Unnamed, so that each source's copies stay its own: the AVX2 source's,
// compiled for AVX2, must never stand in for the baseline's.
namespace { // NOLINT(cert-dcl59-cpp)

// The marks as bytes to compare with: unused places repeat a used one, and
// an empty kind compares as nothing.
struct MarkBytes {
    unsigned char starts[LINE_MARK_STARTS], seconds[LINE_MARK_BYTES], bytes[LINE_MARK_BYTES],
        pair[LINE_MARK_BYTES];
    bool anyStart, anySecond, anyByte, anyPair;
    std::ptrdiff_t pairOffset;
};

inline MarkBytes markBytesOf(const LineMarks &marks) {
    MarkBytes bytes = {};
    bytes.anyStart = marks.startCount > 0;
    bytes.anySecond = marks.secondCount > 0;
    bytes.anyByte = marks.byteCount > 0;
    bytes.anyPair = marks.pairCount > 0;
    bytes.pairOffset = bytes.anyPair ? marks.pairOffset : 0;
    for (int i = 0; i < LINE_MARK_STARTS; ++i)
        bytes.starts[i] = marks.starts[i < marks.startCount ? i : 0];
    for (int i = 0; i < LINE_MARK_BYTES; ++i) {
        bytes.seconds[i] = marks.seconds[i < marks.secondCount ? i : 0];
        bytes.bytes[i] = marks.bytes[i < marks.byteCount ? i : 0];
        bytes.pair[i] = marks.pair[i < marks.pairCount ? i : 0];
    }
    return bytes;
}

// The bits set in a vector's mask (GCC's routine where the instruction set
// lacks a popcount, linked in).
inline int bitsSet(uint32_t bits) {
    return __builtin_popcount(bits);
}

inline unsigned char at(const char *p) {
    return static_cast<unsigned char>(*p);
}

// A line that begins at p with a start mark (and its second byte).
inline bool isStart(const MarkBytes &m, const char *p, const char *to) {
    unsigned char c = at(p);
    if (!m.anyStart || (c != m.starts[0] && c != m.starts[1] && c != m.starts[2]))
        return false;
    if (!m.anySecond)
        return true;
    if (to - p < 2)
        return false;
    unsigned char second = at(p + 1);
    return second == m.seconds[0] || second == m.seconds[1];
}

// A byte mark at p, its pair inside [from, to) when it has one.
inline bool isByteMark(const MarkBytes &m, const char *p, const char *from, const char *to) {
    unsigned char c = at(p);
    if (!m.anyByte || (c != m.bytes[0] && c != m.bytes[1]))
        return false;
    if (!m.anyPair)
        return true;
    std::ptrdiff_t place = (p - from) + m.pairOffset;
    if (place < 0 || place >= to - from)
        return false;
    unsigned char other = at(from + place);
    return other == m.pair[0] || other == m.pair[1];
}

// The scalar rule at p, a later place than from.
inline bool isMarkAfterFrom(const MarkBytes &m, const char *p, const char *from, const char *to) {
    return (p[-1] == '\n' && isStart(m, p, to)) || isByteMark(m, p, from, to);
}

// V: a vector of V::width bytes with load, set1, eq, both, either, butNot,
// none and bits (the mask of its bytes' top bits).
template <typename V> struct VectorMarks {
    static const char *nextLineMark(const char *from, const char *to, bool fromStartsLine,
                                    const LineMarks &marks) {
        const MarkBytes m = markBytesOf(marks);
        if (from >= to)
            return to;
        if ((fromStartsLine && isStart(m, from, to)) || isByteMark(m, from, from, to))
            return from;
        const typename V::Type lineEnd = V::set1('\n');
        const typename V::Type s0 = V::set1(m.starts[0]), s1 = V::set1(m.starts[1]),
                               s2 = V::set1(m.starts[2]);
        const typename V::Type t0 = V::set1(m.seconds[0]), t1 = V::set1(m.seconds[1]);
        const typename V::Type secondsOff = m.anySecond ? V::none() : V::set1(0xFF);
        const typename V::Type b0 = V::set1(m.bytes[0]), b1 = V::set1(m.bytes[1]);
        const typename V::Type p0 = V::set1(m.pair[0]), p1 = V::set1(m.pair[1]);
        const typename V::Type startsOn = m.anyStart ? V::set1(0xFF) : V::none();
        const typename V::Type bytesOn = m.anyByte ? V::set1(0xFF) : V::none();
        const typename V::Type pairsOff = m.anyPair ? V::none() : V::set1(0xFF);
        const std::ptrdiff_t offset = m.pairOffset;
        // The vectors read p - 1 and p + offset: the places before and
        // after the ones where both lie inside [from, to) go a byte at a time.
        const char *p = from + 1;
        std::ptrdiff_t head = offset < 0 ? -offset : 1;
        for (; p < to && p - from < head; ++p) {
            if (isMarkAfterFrom(m, p, from, to))
                return p;
        }
        // (The second byte of a line lies one place after its start.)
        const std::ptrdiff_t tail = V::width + (offset > 1 ? offset : 1);
        for (; to - p >= tail; p += V::width) {
            typename V::Type here = V::load(p), before = V::load(p - 1);
            typename V::Type paired = V::load(p + offset);
            typename V::Type after = V::load(p + 1);
            typename V::Type starts =
                V::both(V::either(V::either(V::eq(here, s0), V::eq(here, s1)), V::eq(here, s2)),
                        V::either(V::either(V::eq(after, t0), V::eq(after, t1)), secondsOff));
            typename V::Type bytes =
                V::both(V::either(V::eq(here, b0), V::eq(here, b1)),
                        V::either(V::either(V::eq(paired, p0), V::eq(paired, p1)), pairsOff));
            typename V::Type found =
                V::either(V::both(V::both(V::eq(before, lineEnd), starts), startsOn),
                          V::both(bytes, bytesOn));
            if (uint32_t bits = V::bits(found))
                return p + __builtin_ctz(bits);
        }
        for (; p < to; ++p) {
            if (isMarkAfterFrom(m, p, from, to))
                return p;
        }
        return to;
    }

    static int64_t countLineStarts(const char *from, const char *to, bool fromStartsLine,
                                   char except) {
        if (from >= to)
            return 0;
        int64_t count = fromStartsLine && *from != except ? 1 : 0;
        const typename V::Type lineEnd = V::set1('\n'),
                               excepted = V::set1(static_cast<unsigned char>(except));
        const char *p = from + 1;
        for (; to - p >= V::width; p += V::width) {
            typename V::Type starts =
                V::butNot(V::eq(V::load(p), excepted), V::eq(V::load(p - 1), lineEnd));
            count += bitsSet(V::bits(starts));
        }
        for (; p < to; ++p)
            count += p[-1] == '\n' && *p != except ? 1 : 0;
        return count;
    }

    static const char *afterLineEnds(const char *from, const char *to, int64_t *count) {
        const typename V::Type lineEnd = V::set1('\n');
        const char *p = from;
        if (*count <= 0)
            return from;
        for (; to - p >= V::width; p += V::width) {
            uint32_t bits = V::bits(V::eq(V::load(p), lineEnd));
            int64_t found = bitsSet(bits);
            if (found < *count) {
                *count -= found;
                continue;
            }
            for (;; bits &= bits - 1) {
                if (--*count == 0)
                    return p + __builtin_ctz(bits) + 1;
            }
        }
        for (; p < to; ++p) {
            if (*p == '\n' && --*count == 0)
                return p + 1;
        }
        return to;
    }

    static bool hasBareLineEnd(const char *from, const char *to) {
        if (from >= to)
            return false;
        if (*from == '\n')
            return true;
        const typename V::Type lineEnd = V::set1('\n'), carriageReturn = V::set1('\r');
        const char *p = from + 1;
        for (; to - p >= V::width; p += V::width) {
            typename V::Type bare =
                V::butNot(V::eq(V::load(p - 1), carriageReturn), V::eq(V::load(p), lineEnd));
            if (V::bits(bare))
                return true;
        }
        for (; p < to; ++p) {
            if (*p == '\n' && p[-1] != '\r')
                return true;
        }
        return false;
    }
};

} // namespace

#endif
