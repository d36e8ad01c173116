#pragma once

#include "Voice.h"
#include "VoiceMath.h"

#include <algorithm>
#include <emmintrin.h>

// The voice's envelopes and the multi-hit scheduler (per-sample, inlined into
// the rendering loop).

constexpr int32_t kEnvelopeFloor = 1999; // about -115 dB: treated as silence

inline int32_t decayQ30 (int32_t value, int32_t multiplier) noexcept
{
    return static_cast<int32_t> ((static_cast<int64_t> (value) * multiplier) >> 30);
}

// A linear attack step, formed in 64 bits: a repeat may restart an attack at
// full level with a full-scale step.
inline int64_t attackStep (int32_t value, int32_t step) noexcept
{
    return static_cast<int64_t> (value) + step;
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
    const int64_t c = p.ampCurve;
    if (c <= 16384)
        return static_cast<int32_t> (
            (static_cast<int64_t> (ampExp) * (2 * c) + static_cast<int64_t> (ampLin) * (32768 - 2 * c)) >> 15);
    const int64_t c2 = 2 * c - 32768;
    const int64_t slowSquared = (static_cast<int64_t> (ampSlow) * ampSlow) >> 30;
    return static_cast<int32_t> ((slowSquared * c2 + static_cast<int64_t> (ampExp) * (32768 - c2)) >> 15);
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
    int32_t lin = ampLin, expo = ampExp, slow = ampSlow, level = noiseEnv;
    int32_t env = ampOut;
    const int32_t step = p.ampDecayStep, decay = p.ampDecay, decaySlow = p.ampDecaySlow, release = p.ampRelease;
    const int64_t c = p.ampCurve;
    const bool linearBlend = c <= 16384;
    const int64_t expWeight = linearBlend ? 2 * c : 32768 - (2 * c - 32768);
    const int64_t otherWeight = linearBlend ? 32768 - 2 * c : 2 * c - 32768;
    const int32_t noiseDecay = lastHit ? p.noiseDecay : p.burstDecay; // earlier hits of a burst die faster
    const bool decaysTwice = releasing, last = lastHit;
    // A finished noise envelope rides along at zero.
    const bool noiseDecaying = noiseStage == NoiseStage::Decay;
    // The three decays in vector lanes, each an unsigned 32 x 32 -> 64-bit
    // multiply: levels and multipliers lie in 0..2^30, where these give exactly
    // the signed products.
    __m128i amp = _mm_set_epi64x (slow, expo);
    __m128i noise = _mm_cvtsi32_si128 (level);
    const __m128i ampDecays = _mm_set_epi64x (decaySlow, decay);
    const __m128i noiseDecays = _mm_cvtsi32_si128 (noiseDecay);
    const __m128i releaseDecay = _mm_cvtsi32_si128 (release);
    const __m128i weights = _mm_set_epi64x (otherWeight, expWeight);
    int i = from;
    while (i < to)
    {
        amp = _mm_srli_epi64 (_mm_mul_epu32 (amp, ampDecays), 30);
        lin = lin > step ? lin - step : 0;
        // The blend of the exponential part with the linear one or the slow part squared.
        const __m128i other = linearBlend ? _mm_cvtsi32_si128 (lin) : _mm_srli_epi64 (_mm_mul_epu32 (amp, amp), 30);
        const __m128i parts = linearBlend
                                  ? _mm_unpacklo_epi64 (amp, other)
                                  : _mm_castpd_si128 (_mm_move_sd (_mm_castsi128_pd (other), _mm_castsi128_pd (amp)));
        const __m128i products = _mm_mul_epu32 (parts, weights);
        env =
            _mm_cvtsi128_si32 (_mm_srli_epi64 (_mm_add_epi64 (products, _mm_unpackhi_epi64 (products, products)), 15));
        noise = _mm_srli_epi64 (_mm_mul_epu32 (noise, noiseDecays), 30);
        if (decaysTwice)
            noise = _mm_srli_epi64 (_mm_mul_epu32 (noise, releaseDecay), 30);
        level = _mm_cvtsi128_si32 (noise);
        const bool ampDone = env <= kEnvelopeFloor;
        const bool noiseLow = level <= kEnvelopeFloor;
        if (ampDone)
            env = 0;
        if (noiseLow)
        {
            level = 0;
            noise = _mm_setzero_si128();
        }
        e.amp[i] = env;
        e.noise[i] = level;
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
    ampLin = lin;
    ampExp = _mm_cvtsi128_si32 (amp);
    ampSlow = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (amp, 2));
    ampOut = env;
    noiseEnv = level;
    noiseOut = level;
    return i;
}
