#pragma once

namespace kavorex
{
// Whether the processor runs AVX2 (and with it SSE4.2) or the AVX-512 subsets
// the voices use: the DSP keeps a portable version of every loop that has a
// faster one, and chooses at run time. Reads a word the runtime filled at
// start-up: no lock, no system call.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KAVOREX_HAS_AVX2_VERSIONS 1

// Compiles every function between BEGIN and END for the instruction set: a
// vector body included there is then worked out for the registers it will
// run on.
// _Pragma takes one string literal, which must not be split or wrapped.
// clang-format off
#if defined(__clang__)
#define KAVOREX_BEGIN_AVX2_FUNCTIONS _Pragma ("clang attribute push (__attribute__ ((target (\"avx2\"))), apply_to = function)")
#define KAVOREX_BEGIN_AVX512_FUNCTIONS                                                                                  \
    _Pragma ("clang attribute push (__attribute__ ((target (\"avx512f,avx512dq,avx512vl,avx512bw\"))), apply_to = function)")
#define KAVOREX_END_TARGET_FUNCTIONS _Pragma ("clang attribute pop")
#else
#define KAVOREX_BEGIN_AVX2_FUNCTIONS _Pragma ("GCC push_options") _Pragma ("GCC target (\"avx2\")")
#define KAVOREX_BEGIN_AVX512_FUNCTIONS _Pragma ("GCC push_options") _Pragma ("GCC target (\"avx512f,avx512dq,avx512vl,avx512bw\")")
#define KAVOREX_END_TARGET_FUNCTIONS _Pragma ("GCC pop_options")
#endif
// clang-format on

// One function compiled for AVX2, where its body is the same text as a
// portable one's (an always-inline template called from both).
#define KAVOREX_AVX2_FUNCTION [[gnu::target ("avx2")]]

inline bool processorHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}
inline bool processorHasAvx512() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq")
           && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512bw");
}
// The maker decides how fast some vector instructions are (AMD's 64-bit lane
// multiply is as quick as its 32-bit one, Intel's is not).
inline bool processorIsAmd() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_is ("amd");
}
#else
#define KAVOREX_AVX2_FUNCTION
inline bool processorHasAvx2() noexcept
{
    return false;
}
inline bool processorHasAvx512() noexcept
{
    return false;
}
inline bool processorIsAmd() noexcept
{
    return false;
}
#endif
} // namespace kavorex
