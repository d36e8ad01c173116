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

#include "SampleKernels.inl"
