#pragma once

#include "Voice.h"
#include "VoiceMath.h"

namespace kavorex
{
// The noise generator with its seven types, the filters' coefficients and the click
// (per-sample, inlined into the noise pass).

enum NoiseType : int32_t
{
    kNoiseWhite = 0,
    kNoisePink,
    kNoiseDigital,
    kNoiseMetal,
    kNoiseCrackle,
    kNoiseEprom,
    kNoiseRing
};
enum NoiseFilterType : int32_t
{
    kNoiseLp24 = 0,
    kNoiseLp12,
    kNoiseBp,
    kNoiseHp
};
enum VoiceFilterType : int32_t
{
    kFilterOff = 0,
    kFilterLp,
    kFilterBp,
    kFilterHp
};
enum ClickType : int32_t
{
    kClickPulse = 0,
    kClickNoise,
    kClickBlip
};

// Partial ratios of the metallic noise, Q16 (1.0, 1.4828, 1.8003, 2.5464, 2.6303, 3.8971).
constexpr int64_t kMetalRatios[Voice::kMetalPartials] = { 65536, 97178, 117984, 166881, 172379, 255403 };

// Advances a generator state and reads it as a +-1.0 white sample.
inline int32_t nextWhite (uint32_t& state) noexcept
{
    state = nextWhiteState (state);
    return white (state);
}

inline int32_t nonNegativePitch (int64_t pitch) noexcept
{
    return pitch < 0 ? 0 : static_cast<int32_t> (pitch > INT32_MAX ? INT32_MAX : pitch);
}

// Always inlined, like the filter below: the rendering loop is compiled in several
// variants, and left to itself the compiler calls these out of line.
[[gnu::always_inline]] inline int64_t Voice::noiseSample (const VoiceParams& p, const SharedTables& tables,
                                                          int32_t noiseKey, int64_t raw) noexcept
{
    // White, the default, is tested on its own before the dispatch over the others.
    if (p.noiseType == kNoiseWhite)
        return nextWhite (rng);

    switch (p.noiseType)
    {
        case kNoisePink:
        {
            // Three leaky integrators at spread corner frequencies approximate -3 dB/octave.
            const int64_t w = nextWhite (rng);
            pink[0] = static_cast<int32_t> ((pink[0] * int64_t { 32691 } + w * 3245) >> 15);
            pink[1] = static_cast<int32_t> ((pink[1] * int64_t { 31556 } + w * 9716) >> 15);
            pink[2] = static_cast<int32_t> ((pink[2] * int64_t { 18678 } + w * 34494) >> 15);
            const int64_t sum = int64_t { pink[0] } + pink[1] + pink[2] + ((w * 6056) >> 15);
            return (sum * 9175) >> 15;
        }

        case kNoiseDigital:
        {
            // A 15-bit shift register clocked at the colour's rate, like a sound chip's noise channel.
            const uint32_t inc = pitchToIncrement (tables.exp2, nonNegativePitch (int64_t { noiseKey } + p.colorPitchA),
                                                   p.pitchIncrementBase);
            const uint32_t before = digitalPhase;
            digitalPhase += inc;
            if (digitalPhase < before)
            {
                lfsr = (((lfsr ^ (lfsr >> 1)) << 14) & 0x4000u) | (lfsr >> 1);
                digitalHold = (lfsr & 1u) != 0 ? 11744051 : -11744051;
            }
            return digitalHold;
        }

        case kNoiseMetal:
        {
            // Six inharmonic squares, as in classic analogue hi-hats.
            const uint32_t inc = pitchToIncrement (tables.exp2, nonNegativePitch (int64_t { noiseKey } + p.colorPitchB),
                                                   p.pitchIncrementBase);
            int32_t sum = 0;
            for (int j = 0; j < kMetalPartials; ++j)
            {
                const uint32_t partialInc = limitIncrement ((static_cast<uint64_t> (inc) * kMetalRatios[j]) >> 16);
                sum += blepSquare (metalPhases[j], partialInc);
                metalPhases[j] += partialInc;
            }
            return sum / 4;
        }

        case kNoiseCrackle:
        {
            uint32_t s = xorshift (rng);
            rng = s;
            if ((s >> 1) >= static_cast<uint32_t> (p.crackleDensity))
                return 0;
            s = xorshift (s);
            rng = s;
            return int64_t { static_cast<int32_t> (s) >> 7 } * 2;
        }

        case kNoiseEprom:
        {
            const uint32_t inc = pitchToIncrement (
                tables.exp2, nonNegativePitch (int64_t { noiseKey } + p.colorOctaves), p.epromIncrementBase);
            const int64_t sample = int64_t { tables.eprom[(epromPhase >> 16) & 8191u] } * (1 << 17);
            epromPhase += inc;
            return sample;
        }

        default:
        {
            // Ring: white noise multiplied by the raw tone oscillator.
            const int64_t w = nextWhite (rng);
            return ((w * raw) >> 24) * 2;
        }
    }
}

// Within one rendering call the table and the settings are fixed, so a pitch
// equal to the last one computed in this call gives the coefficients already held.
inline bool Voice::updateNoiseFilterCoefs (const VoiceParams& p, const int32_t* pitchTable, int32_t noiseKey,
                                           int32_t sweepNow, FilterCoefCache& cache) noexcept
{
    const int64_t pitch = int64_t { noiseKey } + p.noisePitch + ((int64_t { sweepNow } * p.sweepDepth) >> 30);
    if (cache.noiseValid && pitch == cache.noisePitch)
        return false;
    cache.noiseValid = true;
    cache.noisePitch = pitch;
    if (p.noiseFilter == kNoiseLp24)
    {
        // The first stage gets a quarter of the resonance so the cascade does not ring twice.
        noiseFilterCoefs[0] = svfCoefficients (pitchTable, pitch, p.noiseReso >> 2);
        noiseFilterCoefs[1] = svfCoefficients (pitchTable, pitch, p.noiseReso);
    }
    else
    {
        noiseFilterCoefs[0] = svfCoefficients (pitchTable, pitch, p.noiseReso);
    }
    return true;
}

inline bool Voice::updateVoiceFilterCoefs (const VoiceParams& p, const int32_t* pitchTable, int32_t filterKey,
                                           int32_t filterEnvNow, FilterCoefCache& cache) noexcept
{
    const int64_t pitch = int64_t { filterKey } + p.filterPitch + ((int64_t { filterEnvNow } * p.filterEnvDepth) >> 30);
    if (cache.filterValid && pitch == cache.filterPitch)
        return false;
    cache.filterValid = true;
    cache.filterPitch = pitch;
    filterCoefs = svfCoefficients (pitchTable, pitch, p.filterReso);
    return true;
}

inline int64_t Voice::clickSample (const VoiceParams& p, const SharedTables& tables, int32_t clickEnvNow) noexcept
{
    switch (p.clickType)
    {
        case kClickPulse:
        {
            const int32_t s = blepSquare (clickPhase, p.clickIncrement);
            clickPhase += p.clickIncrement;
            return s;
        }
        case kClickNoise:
        {
            // White noise minus its low-passed self: high-passed at the click tone.
            const int64_t w = nextWhite (rng);
            clickNoiseLow += static_cast<int32_t> (((w - clickNoiseLow) * p.clickCoef) >> 15);
            return (w - clickNoiseLow) * 2;
        }
        default:
        {
            // Blip: a sine chirp from four times the click tone down to it as the click decays.
            const int32_t s = sine (tables.sine, clickPhase);
            const uint64_t sweep =
                (static_cast<uint64_t> (p.clickIncrement) * static_cast<uint64_t> (clickEnvNow) * 3u) >> 30;
            clickPhase += p.clickIncrement + static_cast<uint32_t> (sweep);
            return s;
        }
    }
}
} // namespace kavorex
