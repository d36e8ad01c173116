#pragma once

#include "Oscillator.h"
#include "Voice.h"
#include "VoiceEnvelopes.h"
#include "VoiceLanes.h"
#include "VoiceNoise.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>

// The sources and envelopes of a chunk, pass by pass over each segment of it:
// the envelopes (repeats, bend, amplitude, noise, click, sweep, filter, the
// fade and the end test), then the tone, then the noise with its filter and
// the click, then the voice filter. Each pass is a small loop of its own (kept
// out of line) that holds its few values in registers and settles its choices
// (wave, filter type, stage) once per run, where one loop doing everything kept
// spilling them and deciding them sample by sample. Nothing in the envelopes
// depends on the sound; the one thing they share is the random generator,
// drawn by a repeat as it strikes and by the noise and click on every sample,
// so a segment ends before a repeat strikes and every draw keeps its place.

static_assert (SourceEnvelopes::kSize == Voice::kChunk);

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
    // away (the click too): the voice ends there.
    int end = to;
    bool diesAway = false;
    int32_t linear = bendLin, exponential = bendExp;
    const int32_t bendStep = p.bendStep, bendDecay = p.bendDecay, bendCurve = p.bendCurve;
    const auto stepBend = [&] (int i) __attribute__ ((always_inline))
    {
        if constexpr (kBendMoves)
        {
            linear = linear > bendStep ? linear - bendStep : 0;
            exponential = decayQ30 (exponential, bendDecay);
            e.bend[i] = (int64_t { linear } * (32768 - bendCurve) + int64_t { exponential } * bendCurve) >> 15;
        }
    };
    if constexpr (kSideMoves)
    {
        // The click, sweep, filter and bend decays in the lanes of two vectors:
        // each step is one unsigned 32 x 32 -> 64-bit multiply per pair. Every
        // value and multiplier here lies in 0..2^30, so the unsigned products
        // and logical shifts give exactly the signed ones.
        __m128i clickSweep = _mm_set_epi64x (sweepEnv, clickEnv);
        __m128i filterBend = _mm_set_epi64x (kBendMoves ? exponential : 0, filterEnv);
        const __m128i clickSweepDecay = _mm_set_epi64x (p.sweepDecay, p.clickDecay);
        const __m128i filterBendDecay = _mm_set_epi64x (kBendMoves ? bendDecay : 0, p.filterEnvDecay);
        const __m128i bendWeights = _mm_set_epi64x (bendCurve, 32768 - bendCurve);
        int32_t click = clickEnv;
        const auto step = [&] (int i) __attribute__ ((always_inline))
        {
            clickSweep = _mm_srli_epi64 (_mm_mul_epu32 (clickSweep, clickSweepDecay), 30);
            filterBend = _mm_srli_epi64 (_mm_mul_epu32 (filterBend, filterBendDecay), 30);
            click = _mm_cvtsi128_si32 (clickSweep);
            e.click[i] = click;
            e.sweep[i] = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (clickSweep, 2));
            e.filter[i] = _mm_cvtsi128_si32 (filterBend);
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
        if constexpr (kBendMoves)
            exponential = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (filterBend, 2));
    }
    else
    {
        if (canEndFrom < to)
        {
            end = canEndFrom + 1; // the click has died away already
            diesAway = true;
        }
        if constexpr (kBendMoves)
            for (int i = from; i < end; ++i)
                stepBend (i);
    }
    bendLin = linear;
    bendExp = exponential;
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

template <int kWave, bool kBendMoves, bool kLayers>
[[gnu::noinline]] inline void Voice::renderTone (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e,
                                                      int from, int to, SourceSignals& out) noexcept
{
    const int32_t* sineTable = call.tables->sine;
    const bool tracksPeaks = call.tracksPeaks;
    const int64_t tonePitch = call.tonePitch, bendAmount = call.bendAmount;
    int64_t lastTonePitch = call.lastTonePitch;
    uint32_t lastToneInc = call.lastToneInc, lastOvertoneInc = call.lastOvertoneInc, lastSkinInc = call.lastSkinInc;
    uint32_t phase = tonePhase, overtone = overtonePhase, skin = skinPhase;
    int32_t peak = toneMax;

    for (int i = from; i < to; ++i)
    {
        const int64_t pitch = kBendMoves ? tonePitch + ((e.bend[i] * bendAmount) >> 30) : tonePitch;
        if (pitch != lastTonePitch)
        {
            // The overtone's and the skin's increments follow the tone's.
            lastTonePitch = pitch;
            lastToneInc = pitchToIncrement (call.tables->exp2, nonNegativePitch (pitch), p.pitchIncrementBase);
            if (kLayers && p.overtoneDepth > 0)
                lastOvertoneInc = static_cast<uint32_t> ((int64_t { lastToneInc } * p.overtoneRatio) >> 16);
            if (kLayers && p.skinLevel > 0)
                lastSkinInc = limitIncrement ((static_cast<uint64_t> (p.skinRatio) * lastToneInc) >> 16);
        }
        const uint32_t inc = lastToneInc;
        const int64_t ampEnv = e.amp[i];

        int64_t pm = 0;
        if (kLayers && p.overtoneDepth > 0)
        {
            // The overtone bends the tone's phase, its depth following the amplitude envelope.
            pm = ((static_cast<int64_t> ((uint64_t { p.overtoneDepth } * static_cast<uint64_t> (ampEnv)) >> 30))
                  * sine (sineTable, overtone)) >> 24;
            overtone += lastOvertoneInc;
        }

        int64_t raw = waveSample<kWave> (p, sineTable, phase + static_cast<uint32_t> (pm), inc);
        if (kLayers && p.skinLevel > 0)
        {
            raw += (int64_t { p.skinLevel } * waveSample<kWave> (p, sineTable, skin, lastSkinInc)) >> 24;
            skin += lastSkinInc;
        }
        phase += inc;

        const int64_t toneOut = (((p.toneLevel * raw) >> 24) * ampEnv) >> 30;
        out.raw[i] = raw;
        out.tone[i] = toneOut;
        if (tracksPeaks)
            trackPeak (peak, toneOut);
    }

    tonePhase = phase;
    overtonePhase = overtone;
    skinPhase = skin;
    toneMax = peak;
    call.lastTonePitch = lastTonePitch;
    call.lastToneInc = lastToneInc;
    call.lastOvertoneInc = lastOvertoneInc;
    call.lastSkinInc = lastSkinInc;
}

template <bool kLanes, bool kSideMoves>
[[gnu::noinline]] inline void Voice::renderNoiseAndClick (const VoiceParams& p, const int32_t* pitchTable,
                                                               VoiceCall& call, const SourceEnvelopes& e, int from,
                                                               int to, SourceSignals& out, LaneSources* lanes,
                                                               int lane) noexcept
{
    const SharedTables& tables = *call.tables;
    const bool tracksPeaks = call.tracksPeaks, filterOn = call.filterOn;
    const int64_t clickAmount = call.clickAmount;
    const int32_t noiseKey = call.noiseKey, filterKey = call.filterKey;
    const int64_t noiseLevel = p.noiseLevel;
    FilterCoefCache coefCache = call.coefCache;

    // The click, added after the voice filter so that it keeps its snap. It is
    // made after the noise of the same sample, as both may draw random numbers.
    const auto click = [&] (int i) __attribute__ ((always_inline))
    {
        int64_t value = 0;
        if (kSideMoves && clickAmount > 0 && e.click[i] > 4096)
        {
            value = (((clickAmount * clickSample (p, tables, e.click[i])) >> 24) * e.click[i]) >> 30;
            if (tracksPeaks)
                trackPeak (clickMax, value);
        }
        out.click[i] = value;
    };

    // With lanes, the voice filter's coefficients in force at sample i.
    const auto voiceFilterRow = [&] (int i) __attribute__ ((always_inline))
    {
        if (kLanes && filterOn)
        {
            lanes->filterA1[i][lane] = filterCoefs.a1;
            lanes->filterA2[i][lane] = filterCoefs.a2;
            lanes->filterA3[i][lane] = filterCoefs.a3;
            lanes->filterK[i][lane] = filterCoefs.k;
        }
    };

    // The coefficients of both filters are renewed together every 8 samples,
    // the noise filter's only while the noise sounds: the pass goes in runs
    // that start at a renewal or where the noise starts or stops.
    const auto noiseRun = [&] (auto filterType) __attribute__ ((always_inline))
    {
        constexpr int kFilterType = decltype (filterType)::value;
        for (int i = from; i < to;)
        {
            const bool noiseRuns = noiseLevel > 0 && e.noise[i] > 0;
            const bool ticks = noiseRuns || filterOn;
            if (ticks && coefCountdown <= 0)
            {
                if (noiseRuns)
                    updateNoiseFilterCoefs (p, pitchTable, noiseKey, kSideMoves ? e.sweep[i] : sweepEnv, coefCache);
                // Without lanes the voice filter's pass renews its own on the same samples.
                if (kLanes && filterOn)
                    updateVoiceFilterCoefs (p, pitchTable, filterKey, kSideMoves ? e.filter[i] : filterEnv, coefCache);
                coefCountdown = 8; // this sample and the next seven
            }
            const int runEnd = ticks ? std::min (to, i + coefCountdown) : to;
            const int runStart = i;
            if (! noiseRuns)
            {
                for (; i < runEnd && ! (noiseLevel > 0 && e.noise[i] > 0); ++i)
                {
                    if constexpr (kLanes)
                    {
                        lanes->noiseIn[i][lane] = 0;
                        lanes->noiseEnv[i][lane] = 0;
                        voiceFilterRow (i);
                    }
                    click (i);
                }
            }
            else if constexpr (kLanes)
            {
                // The filters run in the lanes: leave their inputs and coefficients.
                for (; i < runEnd && e.noise[i] > 0; ++i)
                {
                    lanes->noiseIn[i][lane] = noiseSample (p, tables, noiseKey, out.raw[i]);
                    lanes->noiseEnv[i][lane] = e.noise[i];
                    lanes->noiseA1[i][lane] = noiseFilterCoefs[0].a1;
                    lanes->noiseA2[i][lane] = noiseFilterCoefs[0].a2;
                    lanes->noiseA3[i][lane] = noiseFilterCoefs[0].a3;
                    lanes->noiseK[i][lane] = noiseFilterCoefs[0].k;
                    lanes->secondA1[i][lane] = noiseFilterCoefs[1].a1;
                    lanes->secondA2[i][lane] = noiseFilterCoefs[1].a2;
                    lanes->secondA3[i][lane] = noiseFilterCoefs[1].a3;
                    voiceFilterRow (i);
                    click (i);
                }
            }
            else
            {
                // The filter's coefficients and memories held in locals for the run.
                const SvfCoefs first = noiseFilterCoefs[0], second = noiseFilterCoefs[1];
                SvfState firstState = noiseFilterState[0], secondState = noiseFilterState[1];
                for (; i < runEnd && e.noise[i] > 0; ++i)
                {
                    const int64_t x = noiseSample (p, tables, noiseKey, out.raw[i]);
                    int64_t filtered;
                    if constexpr (kFilterType == kNoiseLp24)
                        filtered = svfLowPass (second, secondState, svfLowPass (first, firstState, x));
                    else if constexpr (kFilterType == kNoiseLp12)
                        filtered = svfLowPass (first, firstState, x);
                    else if constexpr (kFilterType == kNoiseBp)
                        filtered = svfStep (first, firstState, x).band;
                    else
                        filtered = svfStep (first, firstState, x).high;
                    const int64_t noise = (((noiseLevel * filtered) >> 24) * e.noise[i]) >> 30;
                    out.tone[i] += noise;
                    if (tracksPeaks)
                        trackPeak (noiseMax, noise);
                    click (i);
                }
                noiseFilterState[0] = firstState;
                noiseFilterState[1] = secondState;
            }
            if (ticks)
                coefCountdown -= i - runStart;
        }
    };
    if (kLanes || p.noiseFilter == kNoiseLp24)
        noiseRun (std::integral_constant<int, kNoiseLp24> {});
    else if (p.noiseFilter == kNoiseLp12)
        noiseRun (std::integral_constant<int, kNoiseLp12> {});
    else if (p.noiseFilter == kNoiseBp)
        noiseRun (std::integral_constant<int, kNoiseBp> {});
    else
        noiseRun (std::integral_constant<int, kNoiseHp> {});
    call.coefCache = coefCache;
}

template <bool kSideMoves>
[[gnu::noinline]] inline void Voice::renderVoiceFilter (const VoiceParams& p, const int32_t* pitchTable,
                                                             VoiceCall& call, const SourceEnvelopes& e, int from,
                                                             int to, int32_t countdown, const SourceSignals& signal,
                                                             int64_t* sums) noexcept
{
    if (! call.filterOn)
    {
        for (int i = from; i < to; ++i)
            sums[i] = signal.tone[i] + signal.click[i];
        return;
    }
    // The filter is on, so the shared countdown moved on every sample of the
    // noise's pass: it renews these coefficients on the same samples. Between
    // renewals the coefficients and memories are held in locals.
    const auto run = [&] (auto output) __attribute__ ((always_inline))
    {
        FilterCoefCache cache = call.coefCache;
        for (int i = from; i < to;)
        {
            if (countdown <= 0)
            {
                updateVoiceFilterCoefs (p, pitchTable, call.filterKey, kSideMoves ? e.filter[i] : filterEnv, cache);
                countdown = 8; // this sample and the next seven
            }
            const int runEnd = std::min (to, i + countdown);
            countdown -= runEnd - i;
            const SvfCoefs coefs = filterCoefs;
            SvfState state = filterState;
            for (; i < runEnd; ++i)
                sums[i] = output (coefs, state, signal.tone[i]) + signal.click[i];
            filterState = state;
        }
        call.coefCache = cache;
    };
    if (p.filterType == kFilterLp)
        run ([] (const SvfCoefs& c, SvfState& s, int64_t x) __attribute__ ((always_inline)) { return svfLowPass (c, s, x); });
    else if (p.filterType == kFilterBp)
        run ([] (const SvfCoefs& c, SvfState& s, int64_t x) __attribute__ ((always_inline)) { return svfStep (c, s, x).band; });
    else
        run ([] (const SvfCoefs& c, SvfState& s, int64_t x) __attribute__ ((always_inline)) { return svfStep (c, s, x).high; });
}

template <bool kLanes, bool kBendMoves, bool kSideMoves>
[[gnu::always_inline]] inline void Voice::renderSignal (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                                                        const SourceEnvelopes& e, int from, int to, bool lastFadedOut,
                                                        SourceSignals& signal, int64_t* sums, int32_t* fades,
                                                        LaneSources* lanes, int lane) noexcept
{
    // The tone is compiled once per wave, and apart for the plain tone without
    // its overtone and skin layers.
    if (call.toneRuns && (p.overtoneDepth > 0 || p.skinLevel > 0))
        withWave (p.wave, [&] (auto wave) __attribute__ ((always_inline))
                  { renderTone<decltype (wave)::value, kBendMoves, true> (p, call, e, from, to, signal); });
    else if (call.toneRuns)
        withWave (p.wave, [&] (auto wave) __attribute__ ((always_inline))
                  { renderTone<decltype (wave)::value, kBendMoves, false> (p, call, e, from, to, signal); });
    else
        for (int i = from; i < to; ++i)
            signal.raw[i] = signal.tone[i] = 0;

    const int32_t countdown = coefCountdown;
    renderNoiseAndClick<kLanes, kSideMoves> (p, pitchTable, call, e, from, to, signal, lanes, lane);

    if constexpr (kLanes)
    {
        for (int i = from; i < to; ++i)
        {
            lanes->tone[i][lane] = signal.tone[i];
            lanes->click[i][lane] = signal.click[i];
        }
        if (call.fadesOut)
            for (int i = from; i < (lastFadedOut ? to - 1 : to); ++i)
                lanes->fade[i][lane] = e.fade[i];
    }
    else
    {
        renderVoiceFilter<kSideMoves> (p, pitchTable, call, e, from, to, countdown, signal, sums);
        if (call.fadesOut)
            std::copy (e.fade + from, e.fade + to, fades + from);
    }
    (void) lastFadedOut;
    (void) fades;
    (void) lanes;
    (void) lane;
}

template <bool kLanes>
[[gnu::always_inline]] inline int Voice::renderSources (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                                                        int count, int64_t* sums, int32_t* fades, LaneSources* lanes,
                                                        int lane, bool& fadedOut) noexcept
{
    SourceEnvelopes e;
    SourceSignals signal;
    bool ended = false;
    int filled = 0;
    fadedOut = false;

    // Envelopes that have decayed to exactly zero stay there until a repeat
    // strikes, so a segment that no repeat can reach skips them: a settled bend
    // leaves the tone's pitch fixed, and the click, sweep and filter envelopes
    // drop out. Each pass is compiled once for each of these cases.
    while (filled < count && ! ended)
    {
        const bool repeatMayStrike = hitsLeft > 0;
        const bool bendMoves = bendLin != 0 || bendExp != 0 || (repeatMayStrike && p.multiAll);
        const bool sideMoves = clickEnv != 0 || sweepEnv != 0 || filterEnv != 0 || repeatMayStrike;
        const auto run = [&] (auto bendCase, auto sideCase) __attribute__ ((always_inline))
        {
            constexpr bool kBendMoves = decltype (bendCase)::value;
            constexpr bool kSideMoves = decltype (sideCase)::value;
            const int n = stepEnvelopes<kBendMoves, kSideMoves> (p, call, filled, count, e, ended, fadedOut);
            renderSignal<kLanes, kBendMoves, kSideMoves> (p, pitchTable, call, e, filled, filled + n, fadedOut, signal,
                                                          sums, fades, lanes, lane);
            filled += n;
        };
        if (bendMoves && sideMoves)
            run (std::true_type {}, std::true_type {});
        else if (bendMoves)
            run (std::true_type {}, std::false_type {});
        else if (sideMoves)
            run (std::false_type {}, std::true_type {});
        else
            run (std::false_type {}, std::false_type {});
    }
    call.ended = ended;

    if constexpr (kLanes)
    {
        // The samples after the voice's end are silent inputs for the lanes.
        for (int i = filled; i < count; ++i)
        {
            lanes->tone[i][lane] = 0;
            lanes->noiseIn[i][lane] = 0;
            lanes->noiseEnv[i][lane] = 0;
            lanes->click[i][lane] = 0;
        }
    }
    (void) sums;
    (void) fades;
    (void) lanes;
    (void) lane;
    return filled;
}
