#pragma once

#include "../dsp/SimdLevel.h"

#include <cstdint>

namespace kavorex
{
// Weighted sums of delayed reads from a power-of-two ring over a run of
// consecutive positions:
//     sums[j] += sum over i of gains[i] * ring[(first + j - delays[i]) & mask], 0 <= j < count.
// Each tap streams through contiguous memory (split where the ring wraps), so the
// inner loop is a plain multiply-add the compiler can vectorize. Every product and
// sum is exact 64-bit integer arithmetic, so all versions give the same result.
struct TapSum
{
    const int32_t* ring;
    uint32_t mask;
    const uint32_t* delays;
    const int32_t* gains;
    int taps;

    using Function = void (*) (const TapSum& t, uint32_t first, int count, int64_t* sums) noexcept;

    // Plain x86-64 / any processor.
    static void portable (const TapSum& t, uint32_t first, int count, int64_t* sums) noexcept;

    // The version for a SIMD level: the AVX2 one above the scalar level.
    static Function forLevel (SimdLevel level) noexcept;
};
} // namespace kavorex
