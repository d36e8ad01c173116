#pragma once

#include "../dsp/CompileTimeCases.h"
#include "../dsp/SampleKernels.h"
#include "VoiceMath.h"
#include "VoiceParams.h"

#include <cstdint>
#include <type_traits>

namespace kavorex
{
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

// The waves of the scalar code (ToneWaves.inl), with the scalar forms of
// their vocabulary.
namespace scalarWaves
{
struct Types
{
    using Phase = uint32_t;
    using Sample = int32_t;
    using Wide = int64_t;
    using WidePhase = uint64_t;
};

template <typename To, typename From>
[[gnu::always_inline]] inline To as (From v) noexcept
{
    return static_cast<To> (v);
}

template <typename V>
[[gnu::always_inline]] inline V select (bool condition, V a, V b) noexcept
{
    return condition ? a : b;
}

[[gnu::always_inline]] inline int32_t sineOf (const int32_t* table, uint32_t x) noexcept
{
    return sine (table, x);
}

// Where polyBlep (x, inc) may not be zero. (Without branches: the tests are
// cheaper than the jumps.)
[[gnu::always_inline]] inline bool nearEdge (uint32_t x, uint32_t inc) noexcept
{
    return (static_cast<unsigned> (x < inc) | static_cast<unsigned> ((0u - x) < inc)) != 0;
}

[[gnu::always_inline]] inline bool eitherOf (bool a, bool b) noexcept
{
    return (static_cast<unsigned> (a) | static_cast<unsigned> (b)) != 0;
}

[[gnu::always_inline]] inline uint64_t multiplyUnsigned32 (uint64_t a, uint64_t b) noexcept
{
    return a * b;
}

#include "ToneWaves.inl"
} // namespace scalarWaves

// The saw or the pulse with its band-limiting correction near its edges
// (exact at every phase: the vector code's plain waves leave the phases near
// an edge to it).
template <int kWave>
[[gnu::always_inline]] inline int32_t waveWithEdges (const VoiceParams& p, uint32_t x, uint32_t inc) noexcept
{
    if constexpr (kWave == kWavePulse)
    {
        const int32_t level = x < p.pulseWidth ? kUnityQ24 : -kUnityQ24;
        return level + polyBlep (x, inc) - polyBlep (x - p.pulseWidth, inc);
    }
    else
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
}

// One wave, chosen at compile time: the tone's loop is compiled once per wave.
template <int kWave>
[[gnu::always_inline]] inline int32_t waveSample (const VoiceParams& p, const int32_t* sineTable, uint32_t x,
                                                  uint32_t inc) noexcept
{
    if constexpr (kWave == kWaveSaw || kWave == kWavePulse)
    {
        return waveWithEdges<kWave> (p, x, inc);
    }
    else
    {
        bool noEdges = false;
        return scalarWaves::plainWave<kWave, scalarWaves::Types> (p, sineTable, x, inc, noEdges);
    }
}

// The settings' wave as a choice of withCases, which compiles the tone's loop
// once per wave (any value past the named waves is the stepped one).
using WaveChoice = OneOf<kWaveSine, kWaveTriangle, kWaveSdsTri, kWaveSaw, kWavePulse, kWaveStepped>;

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
    withCases ([&] (auto wave) { out = waveSample<decltype (wave)::value> (p, sineTable, x, inc); },
               WaveChoice { p.wave });
    return out;
}
} // namespace kavorex
