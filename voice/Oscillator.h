#pragma once

#include "../dsp/SampleKernels.h"
#include "VoiceMath.h"
#include "VoiceParams.h"

#include <cstdint>
#include <type_traits>

// The tone oscillator's six waves, Q24 (+-2^24). The tone and the skin layer
// share it; shape moves every wave from its plain form to its most extreme.

enum ToneWave : int32_t
{
    kWaveSine = 0,
    kWaveTriangle,
    kWaveSdsTri,
    kWaveSaw,
    kWavePulse,
    kWaveStepped
};

// Saw that falls from +1 to -1 over the cycle; with shape it becomes a hard-synced
// inner saw (1 to 4 times faster) under a ramp that decays over each cycle.
[[gnu::always_inline]] inline int32_t sawWave (const VoiceParams& p, uint32_t x, uint32_t inc) noexcept
{
    if (p.shape == 0)
        return (static_cast<int32_t> (x - kHalfCycle) >> 7) - polyBlep (x, inc);

    const uint64_t g = static_cast<uint64_t> (kUnityQ24) + 3u * static_cast<uint64_t> (p.shape);
    const uint32_t h = static_cast<uint32_t> ((static_cast<uint64_t> (x) * g) >> 24);
    int64_t l = static_cast<int32_t> (h - kHalfCycle) >> 7;
    const int64_t m = kUnityQ24 - static_cast<int64_t> (x >> 8);
    const bool outerEdge = x < inc || (0x100000000ull - x) < inc;
    if (outerEdge)
        return static_cast<int32_t> (2 * (((m * l) >> 24) - polyBlep (x, inc) / 2));
    l -= polyBlep (h, limitIncrement ((static_cast<uint64_t> (inc) * g) >> 24));
    return static_cast<int32_t> (2 * ((m * l) >> 24));
}

// One wave, chosen at compile time: the tone's loop is compiled once per wave.
template <int kWave>
[[gnu::always_inline]] inline int32_t waveSample (const VoiceParams& p, const int32_t* sineTable, uint32_t x,
                                                  uint32_t inc) noexcept
{
    if constexpr (kWave == kWaveSine)
    {
        const int32_t s = sine (sineTable, x);
        if (p.sineFold == 0)
            return s;
        // The sine modulates its own phase: the fold grows with shape.
        return sine (sineTable, x + static_cast<uint32_t> ((static_cast<int64_t> (s) * p.sineFold) >> 24));
    }
    else if constexpr (kWave == kWaveTriangle)
    {
        const uint32_t a = x + (p.triPeak >> 1);
        if (a < p.triPeak)
            return static_cast<int32_t> (((a * p.triUpScale) >> 32) * 2) - kUnityQ24;
        const int64_t fall = static_cast<int64_t> ((static_cast<uint64_t> (a - p.triPeak) * p.triDownScale) >> 32);
        return static_cast<int32_t> (((1 << 23) - fall) * 2);
    }
    else if constexpr (kWave == kWaveSdsTri)
    {
        const int32_t a = static_cast<int32_t> (x + 0x40000000u);
        const int64_t t = ((a ^ (a >> 31)) >> 6) - kUnityQ24;
        return static_cast<int32_t> (softSaturate<int64_t> ((t * p.sdsGain) >> 24));
    }
    else if constexpr (kWave == kWaveSaw)
    {
        return sawWave (p, x, inc);
    }
    else if constexpr (kWave == kWavePulse)
    {
        const int32_t level = x < p.pulseWidth ? kUnityQ24 : -kUnityQ24;
        return level + polyBlep (x, inc) - polyBlep (x - p.pulseWidth, inc);
    }
    else
    {
        // Stepped: the sine quantised to stepCount levels per cycle; negative
        // half-waves land half a step lower than positive ones.
        const int64_t s = sine (sineTable, x);
        const int64_t n = p.stepCount / 2;
        const int64_t q = (s * n + (1 << 23) - (s < 0 ? kUnityQ24 : 0)) >> 24;
        return static_cast<int32_t> (q * (kUnityQ24 / n));
    }
}

// Calls f with the settings' wave as a compile-time constant (any value past
// the named waves is the stepped one).
template <typename Function>
[[gnu::always_inline]] inline void withWave (int32_t wave, Function&& f)
{
    switch (wave)
    {
        case kWaveSine: f (std::integral_constant<int, kWaveSine> {}); break;
        case kWaveTriangle: f (std::integral_constant<int, kWaveTriangle> {}); break;
        case kWaveSdsTri: f (std::integral_constant<int, kWaveSdsTri> {}); break;
        case kWaveSaw: f (std::integral_constant<int, kWaveSaw> {}); break;
        case kWavePulse: f (std::integral_constant<int, kWavePulse> {}); break;
        default: f (std::integral_constant<int, kWaveStepped> {}); break;
    }
}

// The overtone's and the skin's increments follow the tone's.
inline uint32_t overtoneIncrement (const VoiceParams& p, uint32_t toneInc) noexcept
{
    return static_cast<uint32_t> ((int64_t { toneInc } * p.overtoneRatio) >> 16);
}

inline uint32_t skinIncrement (const VoiceParams& p, uint32_t toneInc) noexcept
{
    return limitIncrement ((static_cast<uint64_t> (p.skinRatio) * toneInc) >> 16);
}

// One sample of the settings' wave.
inline int32_t oscillator (const VoiceParams& p, const int32_t* sineTable, uint32_t x, uint32_t inc) noexcept
{
    int32_t out = 0;
    withWave (p.wave, [&] (auto wave) { out = waveSample<decltype (wave)::value> (p, sineTable, x, inc); });
    return out;
}
