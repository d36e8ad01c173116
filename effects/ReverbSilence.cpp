#include "Reverb.h"

#include <algorithm>

namespace kavorex
{
// A reverb whose every ring and signal state is zero, fed silence, gives silence
// and writes only zeros: all that changes are the positions of the rings, the
// modulation phases and the counters. Those are advanced here in one step, so an
// idle instance costs nothing per sample, and the first sound after the silence
// meets exactly the state a sample-by-sample run would have left.

void Reverb::passSilence (int count) noexcept
{
    if (! stored.on || count <= 0)
        return;
    samplesSinceClear += static_cast<uint64_t> (count);
    turnThroughSilence (count);
}

void Reverb::turnThroughSilence (int count) noexcept
{
    const auto n = static_cast<uint32_t> (count);
    predelayMemory.counter += n;
    if (stored.type == Reverse)
    {
        for (auto& diffuser : outputDiffusers)
            diffuser.ring.counter += n;
    }
    else
    {
        for (auto& line : lines)
            line.counter += n;
        for (auto& diffuser : inputDiffusers)
            diffuser.ring.counter += n;
        modPhase[0] += modIncrement[0] * n;
        modPhase[1] += modIncrement[1] * n;
        if (stored.type == Gated)
            gateRamp =
                static_cast<int> (std::min<int64_t> (int64_t { gateRamp } + count, 2 * int64_t { gateHoldLength }));
    }

    // The colour's sample-and-hold counts down from holdFactor and reloads at 0.
    if (holdFactor > 1)
    {
        if (holdCounter >= count)
        {
            holdCounter -= count;
        }
        else
        {
            const int64_t left = int64_t { holdCounter > 0 ? holdCounter : 0 } - count;
            holdCounter = static_cast<int> (((left % holdFactor) + holdFactor) % holdFactor);
        }
    }
}
} // namespace kavorex
