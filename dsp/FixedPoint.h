#pragma once

#include <cmath>
#include <cstdint>

namespace kavorex
{
// Fixed-point helpers shared by the voices and the effects.
// Samples are Q24 in 32 bits; every stage saturates to +-(2^27 - 1).

constexpr int32_t kSampleLimit = (1 << 27) - 1;
constexpr int32_t kUnityQ24 = 1 << 24;
constexpr int32_t kUnityQ30 = 1 << 30;
constexpr int32_t kUnityQ15 = 1 << 15;

inline int32_t clampSample (int64_t x) noexcept
{
    // One unsigned comparison settles the usual in-range case (values below
    // -kSampleLimit wrap around to huge unsigned ones).
    if (static_cast<uint64_t> (x) + kSampleLimit <= 2u * kSampleLimit)
        return static_cast<int32_t> (x);
    return x > 0 ? kSampleLimit : -kSampleLimit;
}

// Signed 64-bit product shifted right arithmetically (rounds toward minus infinity).
inline int64_t mulShift (int64_t a, int64_t b, int shift) noexcept
{
    return (a * b) >> shift;
}

// (c * x) >> 15 for a Q15 factor 0 <= c < 2^15 and any 32-bit x, in 32-bit
// arithmetic so that loops of it run as vectors. With x = xh * 2^15 + xl
// (0 <= xl < 2^15), the product is c * xh, a whole multiple of 2^15 that
// shifts exactly, plus c * xl >> 15; c * xh stays within 2^31 and c * xl
// below 2^30.
[[gnu::always_inline]] inline int32_t mulShift15In32 (int32_t c, int32_t x) noexcept
{
    return c * (x >> 15) + ((c * (x & 32767)) >> 15);
}

// The xorshift step every noise generator of the engine uses.
inline uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Double to integer, halves away from zero.
inline int64_t roundToInt64 (double x) noexcept
{
    return static_cast<int64_t> (std::llround (x));
}

// Double to integer, toward zero. Values outside the 64-bit range saturate so
// that a wild parameter can never reach undefined behaviour.
inline int64_t truncToInt64 (double x) noexcept
{
    if (! (x == x))
        return 0;
    if (x >= 9.2e18)
        return INT64_MAX;
    if (x <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t> (x);
}

inline int32_t truncToInt32 (double x) noexcept
{
    const int64_t v = truncToInt64 (x);
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t> (v));
}

inline int32_t roundToInt32 (double x) noexcept
{
    if (! (x == x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t> (std::llround (x));
}
} // namespace kavorex
