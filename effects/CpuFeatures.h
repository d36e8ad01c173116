#pragma once

// Whether the processor runs AVX2 (and with it SSE4.2) or the AVX-512 subsets
// the voices use: the DSP keeps a portable version of every loop that has a
// faster one, and chooses at run time. Reads a word the runtime filled at
// start-up: no lock, no system call.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KAVOREX_HAS_AVX2_VERSIONS 1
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
#else
inline bool processorHasAvx2() noexcept
{
    return false;
}
inline bool processorHasAvx512() noexcept
{
    return false;
}
#endif
