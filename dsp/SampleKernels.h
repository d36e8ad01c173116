#pragma once

#include "FixedPoint.h"

#include <cstdint>

// The per-sample kernels for the scalar code (SampleKernels.inl), with the
// scalar forms of their vocabulary: plain 64-bit arithmetic.

[[gnu::always_inline]] inline int64_t multiplyNarrow (int64_t a, int64_t b) noexcept
{
    return a * b;
}

[[gnu::always_inline]] inline int64_t multiplyByFactor (int64_t x, int64_t factor) noexcept
{
    return x * factor;
}

// Formed unsigned, as the vector lanes form it.
[[gnu::always_inline]] inline int64_t multiplyLow32 (int64_t a, int64_t b) noexcept
{
    return static_cast<int64_t> (static_cast<uint64_t> (a) * static_cast<uint64_t> (b));
}

[[gnu::always_inline]] inline int64_t shiftDownNonNegative (int64_t x, int shift) noexcept
{
    return x >> shift;
}

[[gnu::always_inline]] inline int64_t clampToSample (int64_t x) noexcept
{
    return clampSample (x);
}

// One unsigned comparison settles it.
[[gnu::always_inline]] inline bool withinUnity (int64_t y) noexcept
{
    return static_cast<uint64_t> (y) + (kUnityQ24 - 1) <= 2u * (kUnityQ24 - 1);
}

[[gnu::always_inline]] inline bool allOf (bool condition) noexcept
{
    return condition;
}

// The noise sources stay within 2^28: the ring noise, white noise (within 2^24)
// times the raw tone (within 2^27), doubled, is the largest.
constexpr int64_t kNoiseSourceLimit = int64_t { 1 } << 28;
// A filter's input that is a noise source or the low output of a first stage
// that filtered one: that low output lies within 1.5 kSampleLimit + |x|
// (svfTaps: ic2 + (x - ic2) * a3 lies between ic2 and x, and a2 * ic1 adds
// at most half a memory).
constexpr int64_t kBoundedFilterInput = kSampleLimit + kSampleLimit / 2 + kNoiseSourceLimit;
// Then x - ic2 and the band output (within kSampleLimit + |x - ic2| / 2) fit
// 32 bits, and so do their products' factors.
static_assert (kBoundedFilterInput + kSampleLimit <= INT32_MAX);
static_assert (kSampleLimit + (kBoundedFilterInput + kSampleLimit) / 2 <= INT32_MAX);

#include "SampleKernels.inl"
