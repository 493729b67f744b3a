// The 32-byte form of the line marks, compiled for AVX2 alone (this file
// only): it runs only where the processor says it has AVX2.
#include <immintrin.h>

#include "line_marks_forms.h"
#include "line_marks_vector.h"

namespace {

struct Avx2 {
    typedef __m256i Type;
    static const int width = 32;
    static Type load(const char *p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    }
    static Type set1(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    static Type none() { return _mm256_setzero_si256(); }
    static Type eq(Type a, Type b) { return _mm256_cmpeq_epi8(a, b); }
    static Type both(Type a, Type b) { return _mm256_and_si256(a, b); }
    static Type either(Type a, Type b) { return _mm256_or_si256(a, b); }
    static Type butNot(Type a, Type b) { return _mm256_andnot_si256(a, b); }
    static uint32_t bits(Type a) { return static_cast<uint32_t>(_mm256_movemask_epi8(a)); }
};

} // namespace

const LineMarksCalls kAvx2LineMarks = {
    VectorMarks<Avx2>::nextLineMark,
    VectorMarks<Avx2>::countLineStarts,
    VectorMarks<Avx2>::afterLineEnds,
    VectorMarks<Avx2>::hasBareLineEnd,
};
