// Compiled for PCLMULQDQ and SSSE3 (this file only): it runs only where the
// processor says it has both.
//
// The text is a polynomial over GF(2), its first bit the highest term. A
// 128-bit block A followed by B is A x^128 + B, and A x^128 is congruent
// (modulo the CRC's polynomial P) to A_hi (x^192 mod P) + A_lo (x^128 mod
// P), a product of fewer than 80 bits: so every block folds into the next
// one, four streams at a time, and the CRC of the whole text is the CRC of
// the last 128 bits that remain.
#include <immintrin.h>

#include "crc16_fold.h"

namespace {

const uint32_t kPolynomial = 0x11021; // x^16 + x^12 + x^5 + 1

// x^power mod P.
constexpr uint64_t powerModP(int power) {
    uint32_t remainder = 1;
    for (int i = 0; i < power; ++i) {
        remainder <<= 1;
        if (remainder & 0x10000)
            remainder ^= kPolynomial;
    }
    return remainder;
}

// The first byte of memory becomes the highest byte of the register.
__m128i loadBigEndian(const char *bytes) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes)), reverse);
}

// value x^distance, reduced to fewer than 80 bits: constants holds
// x^distance mod P low and x^(distance+64) mod P high.
__m128i fold(__m128i value, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x11),
                         _mm_clmulepi64_si128(value, constants, 0x00));
}

} // namespace

std::size_t crc16Fold(uint16_t crc, const char *bytes, std::size_t length,
                      unsigned char (&rest)[16]) {
    const __m128i by128 = _mm_set_epi64x(static_cast<long long>(powerModP(192)),
                                         static_cast<long long>(powerModP(128)));
    const __m128i by512 = _mm_set_epi64x(static_cast<long long>(powerModP(576)),
                                         static_cast<long long>(powerModP(512)));
    // Four streams of 16 bytes hide the multiply's latency.
    constexpr std::size_t STREAMS = 4, BLOCK = 16;
    __m128i streams[STREAMS];
    for (std::size_t i = 0; i < STREAMS; ++i)
        streams[i] = loadBigEndian(bytes + BLOCK * i);
    // The CRC so far stands over the text's first 16 bits.
    streams[0] =
        _mm_xor_si128(streams[0], _mm_set_epi16(static_cast<short>(crc), 0, 0, 0, 0, 0, 0, 0));
    std::size_t at = STREAMS * BLOCK;
    for (; length - at >= STREAMS * BLOCK; at += STREAMS * BLOCK) {
        for (std::size_t i = 0; i < STREAMS; ++i)
            streams[i] =
                _mm_xor_si128(fold(streams[i], by512), loadBigEndian(bytes + at + BLOCK * i));
    }
    __m128i value = streams[0];
    for (std::size_t i = 1; i < STREAMS; ++i)
        value = _mm_xor_si128(fold(value, by128), streams[i]);
    for (; length - at >= BLOCK; at += BLOCK)
        value = _mm_xor_si128(fold(value, by128), loadBigEndian(bytes + at));
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(rest), _mm_shuffle_epi8(value, reverse));
    return at;
}
