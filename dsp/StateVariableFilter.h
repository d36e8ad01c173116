#pragma once

#include "FixedPoint.h"
#include "SampleKernels.h"

#include <cmath>
#include <cstdint>

namespace kavorex
{
// Two-pole state-variable filter in the trapezoidal (topology-preserving) form,
// Q24 coefficients. The voices use it as noise and voice filter, with the
// cutoff from a pitch table and a variable resonance; the reverb as its tone
// filters, at a fixed Q and a cutoff in hertz (StateVariableFilter below).

struct SvfCoefs
{
    int32_t a1 = 0, a2 = 0, a3 = 0, k = 0;
};

struct SvfState
{
    int32_t ic1 = 0, ic2 = 0;
};

struct SvfOutputs
{
    int64_t low, band, high;
};

constexpr int kPitchTableLast = 768;

// Coefficients from g = tan(pi f / fs) and the damping k (2 / Q), both Q24.
inline SvfCoefs svfCoefficientsFor (int64_t g, int64_t k) noexcept
{
    SvfCoefs c;
    const int64_t a1 = (int64_t { 1 } << 48) / ((((k + g) * g) >> 24) + kUnityQ24);
    const int64_t a2 = (g * a1) >> 24;
    c.a1 = static_cast<int32_t> (a1);
    c.a2 = static_cast<int32_t> (a2);
    c.a3 = static_cast<int32_t> ((g * a2) >> 24);
    c.k = static_cast<int32_t> (k);
    return c;
}

// Coefficients from a Q16 pitch and a Q24 resonance (0 = damping 2, 1.0 = 0.04).
// The pitch table holds tan(pi f / fs) in 1/64-octave steps; pitches outside
// its 12 octaves read its first or last entry.
inline SvfCoefs svfCoefficients (const int32_t* pitchTable, int64_t pitch, int32_t resonance) noexcept
{
    const int64_t i = pitch >> 10;
    int64_t g;
    if (i < 0)
        g = pitchTable[0];
    else if (i > kPitchTableLast - 1)
        g = pitchTable[kPitchTableLast];
    else
        g = pitchTable[i] + (((static_cast<int64_t> (pitchTable[i + 1]) - pitchTable[i]) * (pitch & 1023)) >> 10);

    // Damping 2 - 1.96 res: full resonance leaves 0.04, short of self-oscillation.
    constexpr int64_t kResonanceDampingQ24 = static_cast<int64_t> (1.96 * (1 << 24));
    const int64_t k = (int64_t { 1 } << 25) - ((static_cast<int64_t> (resonance) * kResonanceDampingQ24) >> 24);
    return svfCoefficientsFor (g, k);
}

[[gnu::always_inline]] inline SvfOutputs svfStep (const SvfCoefs& c, SvfState& s, int64_t x) noexcept
{
    const SvfTaps<int64_t> taps = svfTaps<false, int64_t> (c.a1, c.a2, c.a3, s.ic1, s.ic2, x);
    s.ic1 = static_cast<int32_t> (taps.nextIc1);
    s.ic2 = static_cast<int32_t> (taps.nextIc2);
    const int64_t scaledBand = svfScaledBand<false, int64_t> (c.k, taps.band);
    return { taps.low, scaledBand, svfHighPass<int64_t> (x, scaledBand, taps.low) };
}

// Only the wanted output, so the compiler can drop the others.
[[gnu::always_inline]] inline int64_t svfLowPass (const SvfCoefs& c, SvfState& s, int64_t x) noexcept
{
    const SvfTaps<int64_t> taps = svfTaps<false, int64_t> (c.a1, c.a2, c.a3, s.ic1, s.ic2, x);
    s.ic1 = static_cast<int32_t> (taps.nextIc1);
    s.ic2 = static_cast<int32_t> (taps.nextIc2);
    return taps.low;
}

// The filter with its coefficients and memory, at a Q of 0.7071 (12 dB per
// octave) and a cutoff in hertz. One step yields the low-pass and the
// high-pass output.
struct StateVariableFilter
{
    static constexpr int64_t kButterworthDamping = 23725603; // 1.41416 in Q24

    SvfCoefs coefs;
    SvfState state;

    // Cutoffs above 0.45 of the sample rate are held there, short of the pole at Nyquist.
    void setCutoff (double frequency, double sampleRate) noexcept
    {
        const double f = std::fmin (frequency, 0.45 * sampleRate);
        const int64_t g = roundToInt64 (std::tan (3.14159265358979323846 * f / sampleRate) * 16777216.0);
        coefs = svfCoefficientsFor (g, kButterworthDamping);
    }

    void clear() noexcept { state = SvfState {}; }

    SvfOutputs step (int64_t x) noexcept { return svfStep (coefs, state, x); }
};
} // namespace kavorex
