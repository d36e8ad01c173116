#pragma once

#include "Oscillator.h"
#include "Voice.h"

namespace kavorex
{
// The shaping stages after the sources: drive, bit and rate reduction, the
// engine mode's character and the DC blocker. All run at the internal rate.
// The DC blocker runs in the loop that adds the voice to the buses.

enum EngineMode : int32_t
{
    kModeClean = 0,
    kModeVintage = 1,
    kModeLoFi = 2
};

// Whether the drive is the only shaping stage: both voice paths then drive
// each sum in the loop that follows (beside the DC blocker's chain of
// dependent steps), and the sums make one trip through memory fewer.
inline bool driveIsTheOnlyShaping (const VoiceParams& p) noexcept
{
    return p.driveOn && p.bitShift == 0 && p.rateIncrement == 0 && p.engineMode == kModeClean;
}

inline int64_t Voice::drive (const VoiceParams& p, int64_t sum) const noexcept
{
    return driven<int64_t> (sum, p.driveGain);
}

// The mask that clears the low bitShift bits (as an arithmetic shift right
// and back left would).
inline int64_t reducedBitsMask (int32_t bitShift) noexcept
{
    return ~((int64_t { 1 } << bitShift) - 1);
}

inline int64_t Voice::reduceBits (const VoiceParams& p, int64_t sum) noexcept
{
    return withBitsReduced (sum, reducedBitsMask (p.bitShift));
}

inline int64_t Voice::reduceRate (const VoiceParams& p, int64_t sum) noexcept
{
    const RateHold<int64_t> next = rateReductionStep<int64_t> (ratePhase, rateHold, sum, p.rateIncrement);
    ratePhase = static_cast<uint32_t> (next.phase);
    rateHold = next.held;
    return rateHold;
}

#include "VoiceShapeChunk.inl"
#include "VoiceOutputChunk.inl"

// The voice's memories into the stages and back.
inline void Voice::shapeChunk (const VoiceParams& p, int64_t* sums, int count) noexcept
{
    ShapingMemory<int64_t> m { ratePhase, rateHold, vintageLow, lofiCount, lofiHold };
    kavorex::shapeChunk (p, m, EverySampleFilled {}, count, sums);
    ratePhase = static_cast<uint32_t> (m.ratePhase);
    rateHold = m.rateHold;
    vintageLow = m.vintageLow;
    lofiCount = static_cast<int32_t> (m.lofiCount);
    lofiHold = m.lofiHold;
}
} // namespace kavorex
