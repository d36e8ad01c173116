#pragma once

#include "../engine/FixedPoint.h"

#include <cmath>
#include <cstdint>

// Trapezoidal state-variable filter at Q = 0.7071 (12 dB per octave), Q24
// coefficients. One step yields both the low-pass and the high-pass output.
struct StateVariableFilter
{
    static constexpr int64_t kDamping = 23725603; // 1.41416 in Q24: Q of 0.7071

    int64_t a1 = 0, a2 = 0, a3 = 0;
    int32_t ic1 = 0, ic2 = 0;

    void setCutoff (double frequency, double sampleRate) noexcept
    {
        const double f = std::fmin (frequency, 0.45 * sampleRate);
        const int64_t g = roundToInt64 (std::tan (3.14159265358979323846 * f / sampleRate) * 16777216.0);
        a1 = (int64_t { 1 } << 48) / (((g * (g + kDamping)) >> 24) + (int64_t { 1 } << 24));
        a2 = (a1 * g) >> 24;
        a3 = (a2 * g) >> 24;
    }

    void clear() noexcept { ic1 = ic2 = 0; }

    struct Outputs
    {
        int64_t lowPass, highPass;
    };

    Outputs step (int64_t x) noexcept
    {
        const int64_t e = x - ic2;
        const int64_t bp = (a1 * ic1 + a2 * e) >> 24;
        const int64_t lp = ic2 + ((a2 * ic1 + a3 * e) >> 24);
        ic1 = clampSample (2 * bp - ic1);
        ic2 = clampSample (2 * lp - ic2);
        return { lp, clampSample (x - ((kDamping * bp) >> 24) - lp) };
    }
};
