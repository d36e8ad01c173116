#pragma once

#include "../dsp/FixedPoint.h"
#include "../dsp/SampleKernels.h"
#include "../dsp/Tables.h"

#include <cstdint>

namespace kavorex
{
// Small integer helpers of the voice's per-sample path: the interpolated sine,
// the pitch-to-phase-increment conversion and the band-limited step correction.

constexpr uint32_t kHalfCycle = 0x80000000u;
constexpr uint32_t kMaxIncrement = 0x7FFFFFFFu; // just below half the sample rate

// Interpolated sine of an unsigned 32-bit phase, Q24.
inline int32_t sine (const int32_t* table, uint32_t x) noexcept
{
    const uint32_t i = x >> 20;
    const int32_t f = static_cast<int32_t> ((x >> 8) & 4095u);
    return table[i] + (((table[i + 1] - table[i]) * f) >> 12);
}

// Phase increment of a Q16 pitch P (>= 0) for the given base increment
// (the increment of 1.0 = pitch 0). Limited to just under half the sample rate
// so that even absurd pitches stay at the Nyquist limit instead of wrapping.
[[gnu::always_inline]] inline uint32_t pitchToIncrement (const uint32_t* exp2Table, int32_t pitch,
                                                         uint32_t base) noexcept
{
    const uint32_t i = static_cast<uint32_t> (pitch >> 4) & 4095u;
    const uint32_t f = static_cast<uint32_t> (pitch) & 15u;
    const uint32_t v = exp2Table[i] + (((exp2Table[i + 1] - exp2Table[i]) * f) >> 4);
    uint64_t w = static_cast<uint64_t> (v) * base;
    const int32_t octave = pitch >> 16;
    if (octave >= 30)
    {
        const int shift = octave - 30;
        if (w != 0 && (shift >= 32 || w > (static_cast<uint64_t> (kMaxIncrement) >> shift)))
            return kMaxIncrement;
        w <<= shift;
    }
    else
    {
        w >>= (30 - octave);
    }
    return w > kMaxIncrement ? kMaxIncrement : static_cast<uint32_t> (w);
}

// Two-sample polynomial correction for a unit step (+-1.0 = 2^24 per side) at
// phase 0 of a wave with increment inc. Subtracting it from a falling edge, or
// adding it to a rising one, removes most of the aliasing of the hard edge.
[[gnu::always_inline]] inline int32_t polyBlep (uint32_t p, uint32_t inc) noexcept
{
    if (inc == 0)
        return 0;
    if (p < inc)
    {
        const int64_t t = static_cast<int64_t> ((static_cast<uint64_t> (p) << 24) / inc);
        return static_cast<int32_t> (2 * t - ((t * t) >> 24) - kUnityQ24);
    }
    const uint64_t toWrap = 0x100000000ull - p;
    if (toWrap < inc)
    {
        const int64_t t = -static_cast<int64_t> ((toWrap << 24) / inc);
        return static_cast<int32_t> (((t * t) >> 24) + 2 * t + kUnityQ24);
    }
    return 0;
}

// A +-1.0 square (high in the first half cycle) with both edges corrected.
inline int32_t blepSquare (uint32_t p, uint32_t inc) noexcept
{
    const int32_t level = p < kHalfCycle ? kUnityQ24 : -kUnityQ24;
    return level + polyBlep (p, inc) - polyBlep (p - kHalfCycle, inc);
}

inline uint32_t limitIncrement (uint64_t inc) noexcept
{
    return inc > kMaxIncrement ? kMaxIncrement : static_cast<uint32_t> (inc);
}

// Adds into a bus sample with the bus's saturation.
inline void addToBus (int32_t& bus, int64_t value) noexcept
{
    bus = clampSample (static_cast<int64_t> (bus) + value);
}

// Running peak of a magnitude, kept within 32 bits.
inline void trackPeak (int32_t& peak, int64_t value) noexcept
{
    peak = static_cast<int32_t> (peakWith<int64_t> (peak, value));
}
} // namespace kavorex
