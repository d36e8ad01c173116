#pragma once

#include "Voice.h"
#include "VoiceEnvelopes.h"

#include <algorithm>
#include <emmintrin.h>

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
    // away (the click too): the voice ends there. The click, sweep, filter and
    // bend decays run in the lanes of two vectors, each step one unsigned
    // 32 x 32 -> 64-bit multiply per pair: every value and multiplier here lies
    // in 0..2^30, so the unsigned products and logical shifts give exactly the
    // signed ones. Without side envelopes their lanes hold zeros.
    int end = to;
    bool diesAway = false;
    int32_t linear = bendLin;
    const int32_t bendStep = p.bendStep, bendCurve = p.bendCurve;
    __m128i clickSweep = _mm_set_epi64x (sweepEnv, clickEnv);
    __m128i filterBend = _mm_set_epi64x (kBendMoves ? bendExp : 0, filterEnv);
    const __m128i clickSweepDecay = _mm_set_epi64x (p.sweepDecay, p.clickDecay);
    const __m128i filterBendDecay = _mm_set_epi64x (kBendMoves ? p.bendDecay : 0, p.filterEnvDecay);
    const __m128i bendWeights = _mm_set_epi64x (bendCurve, 32768 - bendCurve);
    int32_t click = clickEnv;
    const auto step = [&](int i) __attribute__ ((always_inline))
    {
        clickSweep = _mm_srli_epi64 (_mm_mul_epu32 (clickSweep, clickSweepDecay), 30);
        filterBend = _mm_srli_epi64 (_mm_mul_epu32 (filterBend, filterBendDecay), 30);
        if constexpr (kSideMoves)
        {
            click = _mm_cvtsi128_si32 (clickSweep);
            e.click[i] = click;
            e.sweep[i] = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (clickSweep, 2));
            e.filter[i] = _mm_cvtsi128_si32 (filterBend);
        }
        if constexpr (kBendMoves)
        {
            // The curve's blend of the linear and exponential parts, both
            // products in one multiply (every factor is non-negative).
            linear = linear > bendStep ? linear - bendStep : 0;
            const __m128i parts = _mm_castpd_si128 (
                _mm_move_sd (_mm_castsi128_pd (filterBend), _mm_castsi128_pd (_mm_cvtsi32_si128 (linear))));
            const __m128i products = _mm_mul_epu32 (parts, bendWeights);
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (e.bend + i),
                              _mm_srli_epi64 (_mm_add_epi64 (products, _mm_unpackhi_epi64 (products, products)), 15));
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
        clickEnv = click;
        sweepEnv = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (clickSweep, 2));
        filterEnv = _mm_cvtsi128_si32 (filterBend);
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
    bendLin = linear;
    if constexpr (kBendMoves)
        bendExp = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (filterBend, 2));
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
