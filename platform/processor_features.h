// What the processor can do beyond its baseline, as the C library found out
// when the program was loaded: asking the processor again (cpuid) at every
// start costs more than a whole lookup on a virtual machine.
#ifndef PLATFORM_PROCESSOR_FEATURES_H
#define PLATFORM_PROCESSOR_FEATURES_H

// (clang takes the header's C for no C++: it asks the processor itself.)
#if defined(__x86_64__) && defined(__has_include) && !defined(__clang__)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define PROCESSOR_FEATURES_FROM_LIBC 1
#endif
#endif

// 32-byte vectors (AVX2).
inline bool processorHasAvx2() {
#if defined(PROCESSOR_FEATURES_FROM_LIBC)
    return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The carry-less multiply (PCLMULQDQ) and byte shuffles (SSSE3).
inline bool processorHasCarrylessMultiply() {
#if defined(PROCESSOR_FEATURES_FROM_LIBC)
    return CPU_FEATURE_ACTIVE(PCLMULQDQ) && CPU_FEATURE_ACTIVE(SSSE3);
#elif defined(__x86_64__)
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

#endif
