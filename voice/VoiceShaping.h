#pragma once

#include "Oscillator.h"
#include "Voice.h"

// The shaping stages after the sources: drive, bit and rate reduction, the
// engine mode's character and the DC blocker. All run at the internal rate.
// The DC blocker runs in the loop that adds the voice to the buses.

enum EngineMode : int32_t
{
    kModeClean = 0,
    kModeVintage = 1,
    kModeLoFi = 2
};

inline int64_t Voice::drive (const VoiceParams& p, int64_t sum) const noexcept
{
    return driven<int64_t> (sum, p.driveGain);
}

// Clears the low bitShift bits (an arithmetic shift right and back left).
inline int64_t Voice::reduceBits (const VoiceParams& p, int64_t sum) noexcept
{
    return sum & ~((int64_t { 1 } << p.bitShift) - 1);
}

inline int64_t Voice::reduceRate (const VoiceParams& p, int64_t sum) noexcept
{
    const uint32_t before = ratePhase;
    ratePhase += p.rateIncrement;
    if (ratePhase < before)
        rateHold = sum;
    return rateHold;
}

inline int64_t Voice::applyEngineMode (const VoiceParams& p, int64_t sum) noexcept
{
    if (p.engineMode == kModeVintage)
    {
        // 12 fractional bits, then a gentle one-pole low-pass like an old converter.
        vintageLow = vintageLowPass<int64_t> (sum, vintageLow, p.modeSmoothCoef);
        return vintageLow;
    }
    if (p.engineMode == kModeLoFi)
    {
        // 8 fractional bits held at about 22 kHz; the hold survives into the slot's next note.
        if (--lofiCount > 0)
            return lofiHold;
        lofiHold = sum & ~int64_t { 0xFFFF };
        lofiCount = p.modeHoldSamples;
        return lofiHold;
    }
    return sum;
}

// The DC blocker's step on its two memories (held in locals by the caller).
inline int64_t blockDc (int64_t sum, int64_t& dcIn, int64_t& dcOut) noexcept
{
    const int64_t y = dcBlocked<int64_t> (sum, dcIn, dcOut);
    dcIn = sum;
    dcOut = y;
    return y;
}

inline void Voice::shapeChunk (const VoiceParams& p, int64_t* sums, int count) noexcept
{
    // Each stage reads only its input and its own memory, so running the stages
    // one after another over the chunk gives the same result as running them
    // sample by sample; their settings are fixed for the chunk.
    if (p.driveOn)
        for (int i = 0; i < count; ++i)
            sums[i] = drive (p, sums[i]);
    if (p.bitShift > 0)
        for (int i = 0; i < count; ++i)
            sums[i] = reduceBits (p, sums[i]);
    if (p.rateIncrement != 0)
        for (int i = 0; i < count; ++i)
            sums[i] = reduceRate (p, sums[i]);
    if (p.engineMode == kModeVintage || p.engineMode == kModeLoFi)
        for (int i = 0; i < count; ++i)
            sums[i] = applyEngineMode (p, sums[i]);
}
