// A text's hash (FNV-1a, 64 bits), to tell two readings of a text, or two
// copies of one, apart without keeping either.
#ifndef TEXTSCAN_TEXT_HASH_H
#define TEXTSCAN_TEXT_HASH_H

#include <cstddef>
#include <cstdint>

// The hash of no bytes.
inline constexpr uint64_t kTextHashStart = 14695981039346656037u;

// Folds length bytes into hash.
inline uint64_t hashBytes(uint64_t hash, const char *bytes, std::size_t length) {
    const uint64_t kPrime = 1099511628211u;
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return hash;
}

#endif
