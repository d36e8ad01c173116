#pragma once

#include "../dsp/FixedPoint.h"

#include <cmath>
#include <cstdint>

namespace kavorex
{
// |x| for every 32-bit x, INT32_MIN included; a loop of these runs as vectors.
inline uint32_t magnitudeOf (int32_t x) noexcept
{
    const uint32_t u = static_cast<uint32_t> (x);
    return x < 0 ? 0u - u : u;
}

// A level in dB as a Q16 base-2 logarithm (65536 is one doubling, 6.0206 dB).
inline int32_t dbToLog2 (double db) noexcept
{
    return roundToInt32 (db / 6.020599913 * 65536.0);
}

// Q30 coefficient of a one-pole smoother that covers 1 - 1/e of a step in the
// given time; times shorter than one sample settle in one step.
inline int32_t onePoleCoefficient (double milliseconds, double sampleRate) noexcept
{
    const double k = milliseconds * 0.001 * sampleRate;
    const double coefficient = k > 1.0 ? 1.0 - std::exp (-1.0 / k) : 1.0 - std::exp (-1.0);
    return roundToInt32 (coefficient * 1073741824.0);
}
} // namespace kavorex
