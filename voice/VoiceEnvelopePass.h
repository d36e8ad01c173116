#pragma once

#include "Voice.h"
#include "VoiceEnvelopes.h"

#include <algorithm>

namespace kavorex
{
// The envelope pass of a segment: the repeat that may strike at its first
// sample, the amplitude and noise envelopes, the click, sweep, filter and bend
// envelopes, the fade and the end test, into the segment's envelope rows.

template <bool kBendMoves, bool kSideMoves>
[[gnu::noinline]] inline int Voice::stepEnvelopes (const VoiceParams& p, const VoiceCall& call, int from, int count,
                                                   SourceEnvelopes& e, bool& ended, bool& fadedOut) noexcept
{
    // A repeat strikes only at a segment's first sample: the next one starts
    // the next segment.
    stepMultiHit (p);
    int to = count;
    const bool repeatPending = hitsLeft > 0;
    if (repeatPending)
        to = static_cast<int> (std::min<int64_t> (to, int64_t { from } + hitCountdown));
    // A fade that reaches zero inside the chunk ends the voice at that sample.
    const bool fadesOut = call.fadesOut;
    if (fadesOut)
    {
        const int64_t stepsLeft = (int64_t { fadeGain } + fadeStep - 1) / fadeStep;
        to = static_cast<int> (std::min<int64_t> (to, from + std::max<int64_t> (stepsLeft, 1)));
    }

    // The amplitude and noise envelopes do not change once finished, so running
    // them past the voice's end changes nothing.
    int ampFinished = to;
    int noiseFinished = noiseStage == NoiseStage::Finished ? from : to;
    int i = from;
    while (i < to && ampStage == AmpStage::Decay && ! releasing && noiseStage != NoiseStage::Attack)
        i = runBothDecays (p, e, i, to, ampFinished, noiseFinished);
    ampFinished = std::min (ampFinished, runAmpEnvelope (p, e.amp, i, to));
    noiseFinished = std::min (noiseFinished, runNoiseEnvelope (p, e.noise, i, to));
    const int canEndFrom = repeatPending ? to : std::max (ampFinished, noiseFinished);

    // The other envelopes up to the sample after which everything has died
    // away (the click too): the voice ends there. Without side envelopes their
    // levels stay at zero, and without a bend so does the bend.
    int end = to;
    bool diesAway = false;
    int64_t click = clickEnv, sweep = sweepEnv, filter = filterEnv, bendExponential = bendExp, linear = bendLin;
    const int64_t clickDecay = p.clickDecay, sweepDecay = p.sweepDecay, filterDecay = p.filterEnvDecay;
    const int64_t bendDecay = p.bendDecay, bendStep = p.bendStep;
    const int64_t bendWeight = p.bendCurve, linearWeight = 32768 - bendWeight;
    const auto step = [&](int i) __attribute__ ((always_inline))
    {
        if constexpr (kSideMoves)
        {
            click = decayStep (click, clickDecay);
            sweep = decayStep (sweep, sweepDecay);
            filter = decayStep (filter, filterDecay);
            e.click[i] = static_cast<int32_t> (click);
            e.sweep[i] = static_cast<int32_t> (sweep);
            e.filter[i] = static_cast<int32_t> (filter);
        }
        if constexpr (kBendMoves)
        {
            bendExponential = decayStep (bendExponential, bendDecay);
            linear = linearDecayStep (linear, bendStep);
            e.bend[i] = blendQ15 (linear, linearWeight, bendExponential, bendWeight);
        }
    };
    if constexpr (kSideMoves)
    {
        i = from;
        for (; i < canEndFrom; ++i)
            step (i);
        for (; i < to; ++i)
        {
            step (i);
            if (click <= 65535)
            {
                end = i + 1;
                diesAway = true;
                break;
            }
        }
        clickEnv = static_cast<int32_t> (click);
        sweepEnv = static_cast<int32_t> (sweep);
        filterEnv = static_cast<int32_t> (filter);
    }
    else
    {
        if (canEndFrom < to)
        {
            end = canEndFrom + 1; // the click has died away already
            diesAway = true;
        }
        if constexpr (kBendMoves)
            for (i = from; i < end; ++i)
                step (i);
    }
    if constexpr (kBendMoves)
    {
        bendLin = static_cast<int32_t> (linear);
        bendExp = static_cast<int32_t> (bendExponential);
    }
    if (repeatPending)
        hitCountdown -= end - from - 1;

    ended = diesAway;
    if (fadesOut)
    {
        // A choked voice fades over 4 ms so that it does not click.
        int32_t gain = fadeGain;
        for (int i = from; i < end; ++i)
            e.fade[i] = gain -= fadeStep;
        fadeGain = gain;
        if (gain <= 0)
        {
            // The last sample still passes the shaping stages but is not added.
            ended = true;
            fadedOut = true;
        }
    }
    return end - from;
}
} // namespace kavorex
