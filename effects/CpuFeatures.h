#pragma once

// Whether the processor runs AVX2 (and with it SSE4.2): the effects keep a
// portable version of every loop that has a faster one, and choose at run time.
// Reads a word the runtime filled at start-up: no lock, no system call.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KAVOREX_HAS_AVX2_VERSIONS 1
inline bool processorHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}
#else
inline bool processorHasAvx2() noexcept
{
    return false;
}
#endif
