#pragma once

#include "Oscillator.h"
#include "Voice.h"
#include "VoiceEnvelopes.h"
#include "VoiceLanes.h"
#include "VoiceNoise.h"

#include <algorithm>
#include <type_traits>

// The sources and envelopes of a chunk, in two passes over each segment of it.
// The first steps the envelopes alone: repeats, the bend, amplitude and noise
// envelopes, the click, sweep and filter envelopes, the fade and the end test.
// The second makes the sound from them: tone, noise with its filter, voice
// filter, click. Each pass keeps its few values in registers, where one loop
// doing both kept spilling them. Nothing in the envelopes depends on the sound;
// the one thing they share is the random generator, drawn by a repeat as it
// strikes and by the noise and click on every sample, so a segment ends before
// a repeat strikes and every draw keeps its place.

static_assert (SourceEnvelopes::kSize == Voice::kChunk);

template <bool kBendMoves, bool kSideMoves>
[[gnu::always_inline]] inline int Voice::stepEnvelopes (const VoiceParams& p, const VoiceCall& call, int from, int count,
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
    const int ampFinished = runAmpEnvelope (p, e.amp, from, to);
    const int noiseFinished = runNoiseEnvelope (p, e.noise, from, to);
    const int canEndFrom = repeatPending ? to : std::max (ampFinished, noiseFinished);

    // The other envelopes up to the sample after which everything has died
    // away (the click too): the voice ends there.
    int end = to;
    bool diesAway = false;
    if constexpr (kSideMoves)
    {
        int32_t click = clickEnv, sweep = sweepEnv, filter = filterEnv;
        for (int i = from; i < to; ++i)
        {
            click = decayQ30 (click, p.clickDecay);
            sweep = decayQ30 (sweep, p.sweepDecay);
            filter = decayQ30 (filter, p.filterEnvDecay);
            e.click[i] = click;
            e.sweep[i] = sweep;
            e.filter[i] = filter;
            if (i >= canEndFrom && click <= 65535)
            {
                end = i + 1;
                diesAway = true;
                break;
            }
        }
        clickEnv = click;
        sweepEnv = sweep;
        filterEnv = filter;
    }
    else if (canEndFrom < to)
    {
        end = canEndFrom + 1; // the click has died away already
        diesAway = true;
    }
    if constexpr (kBendMoves)
    {
        int32_t linear = bendLin, exponential = bendExp;
        for (int i = from; i < end; ++i)
        {
            linear = linear > p.bendStep ? linear - p.bendStep : 0;
            exponential = decayQ30 (exponential, p.bendDecay);
            e.bend[i] = (int64_t { linear } * (32768 - p.bendCurve) + int64_t { exponential } * p.bendCurve) >> 15;
        }
        bendLin = linear;
        bendExp = exponential;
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

template <bool kLanes, bool kBendMoves, bool kSideMoves>
[[gnu::always_inline]] inline void Voice::renderSignal (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                                                        const SourceEnvelopes& e, int from, int to, bool lastFadedOut,
                                                        int64_t* sums, int32_t* fades, LaneSources* lanes, int lane) noexcept
{
    // The call's values in locals for the loop (held in registers, as nothing
    // the loop writes can alias them), its caches written back at the end.
    const SharedTables& tables = *call.tables;
    const bool tracksPeaks = call.tracksPeaks, fadesOut = call.fadesOut;
    const bool toneRuns = call.toneRuns, filterOn = call.filterOn;
    const int64_t tonePitch = call.tonePitch, bendAmount = call.bendAmount, clickAmount = call.clickAmount;
    const int32_t noiseKey = call.noiseKey, filterKey = call.filterKey;
    FilterCoefCache coefCache = call.coefCache;
    int64_t lastTonePitch = call.lastTonePitch;
    uint32_t lastToneInc = call.lastToneInc, lastOvertoneInc = call.lastOvertoneInc, lastSkinInc = call.lastSkinInc;

    for (int i = from; i < to; ++i)
    {
        const int64_t ampEnv = e.amp[i];
        const int64_t noiseEnvNow = e.noise[i];

        // Tone.
        int64_t sum = 0;
        int64_t raw = 0;
        if (toneRuns)
        {
            const int64_t pitch = kBendMoves ? tonePitch + ((e.bend[i] * bendAmount) >> 30) : tonePitch;
            if (pitch != lastTonePitch)
            {
                // The overtone's and the skin's increments follow the tone's.
                lastTonePitch = pitch;
                lastToneInc = pitchToIncrement (tables.exp2, nonNegativePitch (pitch), p.pitchIncrementBase);
                if (p.overtoneDepth > 0)
                    lastOvertoneInc = static_cast<uint32_t> ((int64_t { lastToneInc } * p.overtoneRatio) >> 16);
                if (p.skinLevel > 0)
                    lastSkinInc = limitIncrement ((static_cast<uint64_t> (p.skinRatio) * lastToneInc) >> 16);
            }
            const uint32_t inc = lastToneInc;

            int64_t pm = 0;
            if (p.overtoneDepth > 0)
            {
                // The overtone bends the tone's phase, its depth following the amplitude envelope.
                pm = ((static_cast<int64_t> ((uint64_t { p.overtoneDepth } * static_cast<uint64_t> (ampEnv)) >> 30))
                      * sine (tables.sine, overtonePhase)) >> 24;
                overtonePhase += lastOvertoneInc;
            }

            raw = oscillator (p, tables.sine, tonePhase + static_cast<uint32_t> (pm), inc);
            if (p.skinLevel > 0)
            {
                raw += (int64_t { p.skinLevel } * oscillator (p, tables.sine, skinPhase, lastSkinInc)) >> 24;
                skinPhase += lastSkinInc;
            }
            tonePhase += inc;

            const int64_t toneOut = (((p.toneLevel * raw) >> 24) * ampEnv) >> 30;
            sum = toneOut;
            if (tracksPeaks)
                trackPeak (toneMax, toneOut);
        }

        // Noise with its filter, then the voice filter on tone and noise. The
        // coefficients of both filters are renewed together every 8 samples,
        // the noise filter's only while the noise sounds.
        const int32_t sweepNow = kSideMoves ? e.sweep[i] : sweepEnv;
        const int32_t filterEnvNow = kSideMoves ? e.filter[i] : filterEnv;
        const bool noiseRuns = p.noiseLevel > 0 && noiseEnvNow > 0;
        if ((noiseRuns || filterOn) && filterCoefsDue())
            updateFilterCoefs (p, pitchTable, noiseKey, filterKey, noiseRuns, sweepNow, filterEnvNow, coefCache);
        if constexpr (kLanes)
        {
            // The filters run in the lanes: leave their inputs and coefficients.
            lanes->tone[i][lane] = sum;
            if (noiseRuns)
            {
                lanes->noiseIn[i][lane] = noiseSample (p, tables, noiseKey, raw);
                lanes->noiseEnv[i][lane] = static_cast<int32_t> (noiseEnvNow);
                lanes->noiseA1[i][lane] = noiseFilterCoefs[0].a1;
                lanes->noiseA2[i][lane] = noiseFilterCoefs[0].a2;
                lanes->noiseA3[i][lane] = noiseFilterCoefs[0].a3;
                lanes->noiseK[i][lane] = noiseFilterCoefs[0].k;
                lanes->secondA1[i][lane] = noiseFilterCoefs[1].a1;
                lanes->secondA2[i][lane] = noiseFilterCoefs[1].a2;
                lanes->secondA3[i][lane] = noiseFilterCoefs[1].a3;
            }
            else
            {
                lanes->noiseIn[i][lane] = 0;
                lanes->noiseEnv[i][lane] = 0;
            }
            if (filterOn)
            {
                lanes->filterA1[i][lane] = filterCoefs.a1;
                lanes->filterA2[i][lane] = filterCoefs.a2;
                lanes->filterA3[i][lane] = filterCoefs.a3;
                lanes->filterK[i][lane] = filterCoefs.k;
            }
            sum = 0; // from here on the click alone
        }
        else
        {
            if (noiseRuns)
            {
                const int64_t x = noiseSample (p, tables, noiseKey, raw);
                const int64_t noise = (((p.noiseLevel * filterNoise (p, x)) >> 24) * noiseEnvNow) >> 30;
                sum += noise;
                if (tracksPeaks)
                    trackPeak (noiseMax, noise);
            }
            if (filterOn)
            {
                if (p.filterType == kFilterLp)
                    sum = svfLowPass (filterCoefs, filterState, sum);
                else if (p.filterType == kFilterBp)
                    sum = svfStep (filterCoefs, filterState, sum).band;
                else
                    sum = svfStep (filterCoefs, filterState, sum).high;
            }
        }

        // Click, after the filter so that it keeps its snap.
        if (kSideMoves && clickAmount > 0 && e.click[i] > 4096)
        {
            const int64_t click = (((clickAmount * clickSample (p, tables, e.click[i])) >> 24) * e.click[i]) >> 30;
            sum += click;
            if (tracksPeaks)
                trackPeak (clickMax, click);
        }

        if constexpr (kLanes)
        {
            lanes->click[i][lane] = sum;
            if (fadesOut && ! (lastFadedOut && i == to - 1))
                lanes->fade[i][lane] = e.fade[i];
        }
        else
        {
            sums[i] = sum;
            if (fadesOut)
                fades[i] = e.fade[i];
        }
    }

    call.coefCache = coefCache;
    call.lastTonePitch = lastTonePitch;
    call.lastToneInc = lastToneInc;
    call.lastOvertoneInc = lastOvertoneInc;
    call.lastSkinInc = lastSkinInc;
}

template <bool kLanes>
[[gnu::always_inline]] inline int Voice::renderSources (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                                                        int count, int64_t* sums, int32_t* fades, LaneSources* lanes,
                                                        int lane, bool& fadedOut) noexcept
{
    SourceEnvelopes e;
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
            renderSignal<kLanes, kBendMoves, kSideMoves> (p, pitchTable, call, e, filled, filled + n, fadedOut, sums,
                                                          fades, lanes, lane);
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
