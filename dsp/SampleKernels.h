#pragma once

#include "FixedPoint.h"

#include <cstdint>

namespace kavorex
{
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

// A generator's state is a plain 32-bit word here.
[[gnu::always_inline]] inline uint32_t keepLow32 (uint32_t x) noexcept
{
    return x;
}
[[gnu::always_inline]] inline int32_t signedLow32 (uint32_t x) noexcept
{
    return static_cast<int32_t> (x);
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

[[gnu::always_inline]] inline bool allWithinUnity (int64_t y) noexcept
{
    return withinUnity (y);
}

// The bounds of a voice's signals on their way to the voice filter, from
// which its filters' input products have 32-bit factors (svfTaps).
// - The tone: its waves, edge corrections included, stay within 2^26 and its
//   skin layer adds as much; at a level of at most unity and a Q30 envelope,
//   its contribution stays within 2^27.
constexpr int64_t kToneContributionLimit = int64_t { 1 } << 27;
// - The noise sources stay within 2^28: the ring noise, white noise (within
//   2^24) times the raw tone, doubled, is the largest.
constexpr int64_t kNoiseSourceLimit = int64_t { 1 } << 28;
// - A filter step's low output lies within 1.5 kSampleLimit + |x| (svfTaps:
//   ic2 + (x - ic2) * a3 lies between ic2 and x, and a2 * ic1 adds at most
//   half a memory) and its band output within kSampleLimit + |x - ic2| / 2.
//   So the filtered noise stays within 3 kSampleLimit + kNoiseSourceLimit:
//   the low output of LP24's second stage, the largest (band-pass gives the
//   band at a damping of at most 2, high-pass is clamped to kSampleLimit).
//   Its contribution, at a level of at most 2, within twice that.
constexpr int64_t kFilteredNoiseLimit = 3 * int64_t { kSampleLimit } + kNoiseSourceLimit;
static_assert (2 * (kSampleLimit + (kNoiseSourceLimit + kSampleLimit) / 2) <= kFilteredNoiseLimit);
constexpr int64_t kNoiseContributionLimit = 2 * kFilteredNoiseLimit;
static_assert (kNoiseContributionLimit <= INT32_MAX);
// - The voice filter's input, the tone and the noise, is the largest input
//   any filter of a voice takes.
constexpr int64_t kVoiceFilterInputLimit = kToneContributionLimit + kNoiseContributionLimit;
// Within it, x - ic2 and the band output fit 32 bits.
static_assert (kVoiceFilterInputLimit + kSampleLimit <= INT32_MAX);
static_assert (kSampleLimit + (kVoiceFilterInputLimit + kSampleLimit) / 2 <= INT32_MAX);

#include "SampleKernels.inl"
} // namespace kavorex
