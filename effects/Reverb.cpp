#include "Reverb.h"

#include "../dsp/Tables.h"

#include <algorithm>

namespace kavorex
{
namespace
{
int64_t trunc64 (double x) noexcept
{
    return truncToInt64 (x);
}
} // namespace

void Reverb::prepare (double rate)
{
    sampleRate = rate;
    sineTable = sharedTables().sine;
    for (auto& line : lines)
        line.allocate (trunc64 (0.16 * rate) + 64);
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.allocate (trunc64 (0.03 * rate) + 8);
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.allocate (trunc64 (0.02 * rate) + 8);
    // The longest tap in range (0.3 s of predelay plus a 2.5 s window) ends 0.1 s
    // short of this, which leaves "Reverse" room to write a whole chunk of input
    // ahead of its taps; runReverse shortens the chunk for any tap beyond.
    predelayMemory.allocate (trunc64 (2.9 * rate) + 16);
    samplesSinceClear = ~uint64_t { 0 }; // freshly sized: clear it all
    clearMemory();
    restartRunningState();
    dirty = true;
}

void Reverb::restartRunningState() noexcept
{
    if (! memoryIsZero)
        return;
    for (auto& line : lines)
        line.counter = 0;
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.counter = 0;
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.counter = 0;
    predelayMemory.counter = 0;
    samplesSinceClear = 0;
    modPhase[0] = modPhase[1] = 0;
    holdCounter = 0;
    heldSample = 0;
    gateRamp = 0;
}

void Reverb::clearMemory() noexcept
{
    // Only what the samples since the last clear can have written: hosts send
    // all-sound-off on all sixteen channels at once, and at 384 kHz zeroing the
    // whole memory sixteen times would take tens of milliseconds.
    const uint64_t advanced = samplesSinceClear;
    for (auto& line : lines)
        line.clearRecent (advanced);
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.clearRecent (advanced);
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.clearRecent (advanced);
    predelayMemory.clearRecent (advanced);
    samplesSinceClear = 0;
    for (int channel = 0; channel < 2; ++channel)
    {
        lowCut[channel].clear();
        highCut[channel].clear();
    }
    std::fill (std::begin (dampingStates), std::end (dampingStates), 0);
    gateGain = 0;
    gateEnvelope = 0;
    gateHoldCounter = 0;
    holdCounter = 0;
    heldSample = 0;
    quietRun = 0;
    memoryIsZero = true;
}

void Reverb::process (int32_t* left, int32_t* right, int count) noexcept
{
    if (! stored.on)
    {
        // The dry level applies even with the reverb switched off.
        if (dryGain != 32768)
            for (int i = 0; i < count; ++i)
            {
                left[i] = static_cast<int32_t> ((int64_t { left[i] } * dryGain) >> 15);
                right[i] = static_cast<int32_t> ((int64_t { right[i] } * dryGain) >> 15);
            }
        return;
    }

    while (count > 0)
    {
        // Every ring advances once per sample at most.
        samplesSinceClear += static_cast<uint64_t> (count);
        if (memoryIsZero)
        {
            // Silence into a silent reverb is silence out (the block stays as it is).
            bool silentInput = true;
            for (int i = 0; i < count; ++i)
                silentInput = silentInput && (left[i] | right[i]) == 0;
            if (silentInput)
            {
                turnThroughSilence (count);
                return;
            }
            memoryIsZero = false;
        }
        int done = 0;
        if (stored.type == Reverse)
            done = runReverse (left, right, count);
        else
            done = runNetwork (stored.type == Gated, left, right, count);
        if (! tailHasEnded())
            return;
        // The tail has ended: what is left of the block starts from silence.
        clearMemory();
        ++endedTails;
        left += done;
        right += done;
        count -= done;
    }
}

void Reverb::processSend (int32_t* left, int32_t* right, int32_t* sendLeft, int32_t* sendRight, int count) noexcept
{
    if (! stored.on)
    {
        process (left, right, count);
        return;
    }
    const int64_t dry = dryGain;
    dryGain = 0;
    process (sendLeft, sendRight, count);
    dryGain = static_cast<int32_t> (dry);
    for (int i = 0; i < count; ++i)
    {
        left[i] = clampSample (((left[i] * dry) >> 15) + sendLeft[i]);
        right[i] = clampSample (((right[i] * dry) >> 15) + sendRight[i]);
    }
}
} // namespace kavorex
