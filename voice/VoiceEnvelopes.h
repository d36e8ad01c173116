#pragma once

#include "Voice.h"
#include "VoiceMath.h"

#include <algorithm>

namespace kavorex
{
// The voice's envelopes and the multi-hit scheduler (per-sample, inlined into
// the rendering loop).

constexpr int32_t kEnvelopeFloor = 1999; // about -115 dB: treated as silence

inline int32_t decayQ30 (int32_t value, int32_t multiplier) noexcept
{
    return static_cast<int32_t> (decayStep<int64_t> (value, multiplier));
}

// The weights of the amplitude decay's blend (ampDecayLevel) for its curve:
// up to the middle the exponential part and the linear one, beyond it the
// exponential part and the half-speed part squared.
struct AmpCurveWeights
{
    bool linearBlend;
    int64_t expWeight, otherWeight;
};

inline AmpCurveWeights ampCurveWeights (int64_t curve) noexcept
{
    if (curve <= 16384)
        return { true, 2 * curve, 32768 - 2 * curve };
    const int64_t towardSquared = 2 * curve - 32768;
    return { false, 32768 - towardSquared, towardSquared };
}

// A linear attack step, formed in 64 bits: a repeat may restart an attack at
// full level with a full-scale step.
inline int64_t attackStep (int32_t value, int32_t step) noexcept
{
    return static_cast<int64_t> (value) + step;
}

// Where a voice's envelopes only fall through a segment (no repeat strikes in
// it), whether its passes read them, from their highest values (at the
// segment's start); where not, the passes take their forms without them.
// - The bend moves the tone's pitch unless its value times a positive amount
//   stays below 2^30, where every sample's shifted product is zero.
inline bool bendMovesPitch (const VoiceCall& call, int64_t bend) noexcept
{
    return bend != 0 && (call.bendAmount < 0 || bend * call.bendAmount >= (int64_t { 1 } << 30));
}

// - The click sounds only above 4096; the sweep and the filter envelope move
//   a pitch only at a depth, the filter's only where the filter is on.
inline bool readsSideEnvelopes (const VoiceParams& p, const VoiceCall& call, int32_t click, int32_t sweep,
                                int32_t filter) noexcept
{
    return (call.clickAmount > 0 && click > 4096) || (p.sweepDepth != 0 && sweep != 0)
           || (call.filterOn && p.filterEnvDepth != 0 && filter != 0);
}

inline int32_t Voice::hitInterval (const VoiceParams& p, uint32_t random) noexcept
{
    const int64_t r = static_cast<int64_t> (random >> 17) - 16384;
    const int64_t spread = (((r * p.multiSpacing) >> 15) * p.multiSpread) >> 15;
    const int64_t interval = p.multiSpacing + spread;
    return interval < 1 ? 1 : static_cast<int32_t> (interval > INT32_MAX ? INT32_MAX : interval);
}

inline void Voice::restartForRepeat (const VoiceParams& p) noexcept
{
    --hitsLeft;
    noiseStage = NoiseStage::Attack; // the new attack continues from the current noise level

    rng = xorshift (rng);
    hitCountdown = hitInterval (p, rng);
    lastHit = hitsLeft == 0;

    if (p.multiAll)
    {
        // The whole voice strikes again; the oscillators keep their phases.
        holdCount = p.holdSamples;
        // A released "Gate" note releases again from the new attack, in this same
        // sample, so the result cannot depend on where the host's blocks fall.
        releasing = released && p.gateMode;
        clickEnv = kUnityQ30;
        sweepEnv = kUnityQ30;
        filterEnv = kUnityQ30;
        ampStage = AmpStage::Attack;
        bendLin = kUnityQ30;
        bendExp = kUnityQ30;
    }
    else
    {
        sweepEnv = kUnityQ30;
    }
}

inline void Voice::stepMultiHit (const VoiceParams& p) noexcept
{
    if (hitsLeft > 0 && --hitCountdown <= 0)
        restartForRepeat (p);
}

// The decay's blend of its linear, exponential and half-speed exponential parts.
inline int32_t Voice::ampDecayMix (const VoiceParams& p) const noexcept
{
    const AmpCurveWeights w = ampCurveWeights (p.ampCurve);
    return static_cast<int32_t> (
        ampDecayLevel<int64_t> (ampExp, ampSlow, ampLin, w.linearBlend, w.expWeight, w.otherWeight));
}

inline int32_t Voice::ampRelease (const VoiceParams& p) noexcept
{
    if (ampStage == AmpStage::Attack || ampStage == AmpStage::Hold || ampStage == AmpStage::Decay)
    {
        // The release starts from wherever the envelope is now.
        const int32_t level = ampStage == AmpStage::Attack ? ampLin : ampDecayMix (p);
        ampLin = level;
        ampSlow = level;
        ampStage = AmpStage::Release;
        ampExp = decayQ30 (level, p.ampRelease);
    }
    else if (ampStage == AmpStage::Release)
    {
        ampExp = decayQ30 (ampExp, p.ampRelease);
    }

    if (ampStage != AmpStage::Release)
        return 0;
    if (ampExp <= kEnvelopeFloor)
    {
        ampStage = AmpStage::Finished;
        return 0;
    }
    return ampExp;
}

inline int32_t Voice::stepAmpEnvelope (const VoiceParams& p) noexcept
{
    int32_t env = 0;
    if (releasing)
    {
        env = ampRelease (p);
    }
    else
    {
        switch (ampStage)
        {
            case AmpStage::Attack:
            {
                const int64_t next = attackStep (ampLin, p.ampAttackStep);
                if (next > kUnityQ30 - 1)
                {
                    ampLin = kUnityQ30;
                    ampStage = holdCount > 0 ? AmpStage::Hold : AmpStage::Decay;
                }
                else
                {
                    ampLin = static_cast<int32_t> (next);
                }
                ampExp = ampLin;
                ampSlow = ampLin;
                env = ampLin;
                break;
            }
            case AmpStage::Hold:
                if (--holdCount <= 0)
                    ampStage = AmpStage::Decay;
                env = kUnityQ30;
                break;
            case AmpStage::Decay:
                ampExp = decayQ30 (ampExp, p.ampDecay);
                ampSlow = decayQ30 (ampSlow, p.ampDecaySlow);
                ampLin = ampLin > p.ampDecayStep ? ampLin - p.ampDecayStep : 0;
                env = ampDecayMix (p);
                if (env <= kEnvelopeFloor)
                {
                    ampStage = AmpStage::Finished;
                    env = 0;
                }
                break;
            case AmpStage::Release:
                // Only reached when an "All" repeat cleared a running release.
                ampExp = decayQ30 (ampExp, p.ampRelease);
                env = ampExp;
                if (env <= kEnvelopeFloor)
                {
                    ampStage = AmpStage::Finished;
                    env = 0;
                }
                break;
            case AmpStage::Finished: env = 0; break;
        }
    }
    ampOut = env;
    return env;
}

inline int32_t Voice::stepNoiseEnvelope (const VoiceParams& p) noexcept
{
    int32_t env = 0;
    if (noiseStage == NoiseStage::Attack)
    {
        const int64_t next = attackStep (noiseEnv, p.noiseAttackStep);
        if (next > kUnityQ30 - 1)
        {
            noiseEnv = kUnityQ30;
            noiseStage = NoiseStage::Decay;
        }
        else
        {
            noiseEnv = static_cast<int32_t> (next);
        }
        env = noiseEnv;
    }
    else if (noiseStage == NoiseStage::Decay)
    {
        // Earlier hits of a burst die faster than the last one.
        noiseEnv = decayQ30 (noiseEnv, lastHit ? p.noiseDecay : p.burstDecay);
        if (releasing)
            noiseEnv = decayQ30 (noiseEnv, p.ampRelease);
        if (noiseEnv <= kEnvelopeFloor)
        {
            noiseEnv = 0;
            if (lastHit)
                noiseStage = NoiseStage::Finished;
        }
        env = noiseEnv;
    }
    noiseOut = env;
    return env;
}

// The amplitude envelope over samples from..to-1 into out. Returns the first
// sample after which it has finished, or to while it sounds on. The release
// runs in a loop of its own (the decay in runBothDecays); the short stages take
// the sample-by-sample step.
[[gnu::always_inline]] inline int Voice::runAmpEnvelope (const VoiceParams& p, int32_t* out, int from, int to) noexcept
{
    int finishedAt = ampStage == AmpStage::Finished ? from : to;
    int i = from;
    int32_t env = ampOut;
    while (i < to)
    {
        if (ampStage == AmpStage::Finished)
        {
            std::fill (out + i, out + to, 0);
            env = 0;
            break;
        }
        if (ampStage == AmpStage::Release)
        {
            // Reached in a release, or after an "All" repeat cleared a running one: the same step.
            int32_t expo = ampExp;
            const int32_t release = p.ampRelease;
            while (i < to)
            {
                expo = decayQ30 (expo, release);
                env = expo;
                if (env <= kEnvelopeFloor)
                {
                    ampStage = AmpStage::Finished;
                    finishedAt = i;
                    env = 0;
                }
                out[i++] = env;
                if (ampStage == AmpStage::Finished)
                    break;
            }
            ampExp = expo;
            continue;
        }
        env = stepAmpEnvelope (p);
        out[i] = env;
        if (ampStage == AmpStage::Finished)
            finishedAt = i;
        ++i;
    }
    ampOut = env;
    return finishedAt;
}

// The noise envelope over samples from..to-1 into out, as runAmpEnvelope.
[[gnu::always_inline]] inline int Voice::runNoiseEnvelope (const VoiceParams& p, int32_t* out, int from,
                                                           int to) noexcept
{
    int finishedAt = noiseStage == NoiseStage::Finished ? from : to;
    int i = from;
    int32_t env = noiseOut;
    while (i < to)
    {
        if (noiseStage == NoiseStage::Finished)
        {
            std::fill (out + i, out + to, 0);
            env = 0;
            break;
        }
        if (noiseStage == NoiseStage::Decay)
        {
            // Earlier hits of a burst die faster than the last one.
            const int32_t decay = lastHit ? p.noiseDecay : p.burstDecay;
            const int32_t release = p.ampRelease;
            const bool decaysTwice = releasing;
            int32_t level = noiseEnv;
            while (i < to)
            {
                level = decayQ30 (level, decay);
                if (decaysTwice)
                    level = decayQ30 (level, release);
                if (level <= kEnvelopeFloor)
                {
                    level = 0;
                    if (lastHit)
                    {
                        noiseStage = NoiseStage::Finished;
                        finishedAt = i;
                        out[i++] = 0;
                        break;
                    }
                }
                out[i++] = level;
            }
            noiseEnv = level;
            env = level;
            continue;
        }
        env = stepNoiseEnvelope (p);
        out[i] = env;
        if (noiseStage == NoiseStage::Finished)
            finishedAt = i;
        ++i;
    }
    noiseOut = env;
    return finishedAt;
}

// The amplitude and noise envelopes together while the amplitude decays and
// the noise decays or has finished (the usual state of a sounding voice), so
// that their chains of dependent steps overlap. Stops after the sample in which
// either leaves that state, noting in ampFinished or noiseFinished where one
// finished; returns the next sample.
[[gnu::always_inline]] inline int Voice::runBothDecays (const VoiceParams& p, SourceEnvelopes& e, int from, int to,
                                                        int& ampFinished, int& noiseFinished) noexcept
{
    int64_t lin = ampLin, expo = ampExp, slow = ampSlow, level = noiseEnv;
    int32_t env = ampOut;
    const int64_t step = p.ampDecayStep, decay = p.ampDecay, decaySlow = p.ampDecaySlow, release = p.ampRelease;
    const AmpCurveWeights w = ampCurveWeights (p.ampCurve);
    const int64_t noiseDecay = lastHit ? p.noiseDecay : p.burstDecay; // earlier hits of a burst die faster
    const bool decaysTwice = releasing, last = lastHit;
    // A finished noise envelope rides along at zero.
    const bool noiseDecaying = noiseStage == NoiseStage::Decay;
    int i = from;
    while (i < to)
    {
        expo = decayStep (expo, decay);
        slow = decayStep (slow, decaySlow);
        lin = linearDecayStep (lin, step);
        env = static_cast<int32_t> (ampDecayLevel (expo, slow, lin, w.linearBlend, w.expWeight, w.otherWeight));
        level = decayStep (level, noiseDecay);
        if (decaysTwice)
            level = decayStep (level, release);
        const bool ampDone = env <= kEnvelopeFloor;
        const bool noiseLow = level <= kEnvelopeFloor;
        if (ampDone)
            env = 0;
        if (noiseLow)
            level = 0;
        e.amp[i] = env;
        e.noise[i] = static_cast<int32_t> (level);
        ++i;
        if (ampDone || (noiseLow && last && noiseDecaying))
        {
            if (ampDone)
            {
                ampStage = AmpStage::Finished;
                ampFinished = i - 1;
            }
            if (noiseLow && last && noiseDecaying)
            {
                noiseStage = NoiseStage::Finished;
                noiseFinished = i - 1;
            }
            break;
        }
    }
    ampLin = static_cast<int32_t> (lin);
    ampExp = static_cast<int32_t> (expo);
    ampSlow = static_cast<int32_t> (slow);
    ampOut = env;
    noiseEnv = static_cast<int32_t> (level);
    noiseOut = noiseEnv;
    return i;
}
} // namespace kavorex
