#pragma once

#include "Oscillator.h"
#include "Voice.h"
#include "VoiceEnvelopes.h"
#include "VoiceLanes.h"
#include "VoiceNoise.h"

#include <algorithm>
#include <type_traits>

// The per-sample loop of the sources and envelopes, in the order of the voice's
// frame: multi-hit, source envelopes, amplitude and noise envelopes, tone,
// noise with its filter, voice filter, click; then the fade and the end test.

template <bool kLanes>
[[gnu::always_inline]] inline int Voice::renderSources (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                                                        int count, int64_t* sums, int32_t* fades, LaneSources* lanes,
                                                        int lane, bool& fadedOut) noexcept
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
    bool ended = false;
    int filled = 0;
    fadedOut = false;

    // Envelopes that have decayed to exactly zero stay there until a repeat
    // strikes, so a chunk that no repeat can reach skips them: a settled bend
    // leaves the tone's pitch fixed, and the click, sweep and filter envelopes
    // drop out. The loop is compiled once for each of these cases.
    const bool repeatMayStrike = hitsLeft > 0;
    const bool bendMoves = bendLin != 0 || bendExp != 0 || (repeatMayStrike && p.multiAll);
    const bool sideMoves = clickEnv != 0 || sweepEnv != 0 || filterEnv != 0 || repeatMayStrike;
    // Forced inline (like the filters and waves it calls): as separate functions
    // the variants would reach every local of this call through memory.
    const auto run = [&] (auto bendCase, auto sideCase) __attribute__ ((always_inline))
    {
        constexpr bool kBendMoves = decltype (bendCase)::value;
        constexpr bool kSideMoves = decltype (sideCase)::value;
        for (; filled < count;)
        {
            stepMultiHit (p);

            // Source envelopes.
            int64_t bendEnv = 0;
            if constexpr (kBendMoves)
            {
                bendLin = bendLin > p.bendStep ? bendLin - p.bendStep : 0;
                bendExp = decayQ30 (bendExp, p.bendDecay);
                bendEnv = (int64_t { bendLin } * (32768 - p.bendCurve) + int64_t { bendExp } * p.bendCurve) >> 15;
            }

            const int64_t ampEnv = stepAmpEnvelope (p);
            const int64_t noiseEnvNow = stepNoiseEnvelope (p);

            // Tone.
            int64_t sum = 0;
            int64_t raw = 0;
            if (toneRuns)
            {
                const int64_t pitch = kBendMoves ? tonePitch + ((bendEnv * bendAmount) >> 30) : tonePitch;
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

            // The other source envelopes, first read from here on. (Stepping them
            // apart from the bend keeps the compiler from packing the four stores
            // into one vector store, which costs more than it saves.)
            if constexpr (kSideMoves)
            {
                clickEnv = decayQ30 (clickEnv, p.clickDecay);
                sweepEnv = decayQ30 (sweepEnv, p.sweepDecay);
                filterEnv = decayQ30 (filterEnv, p.filterEnvDecay);
            }

            // Noise with its filter, then the voice filter on tone and noise. The
            // coefficients of both filters are renewed together every 8 samples,
            // the noise filter's only while the noise sounds.
            const bool noiseRuns = p.noiseLevel > 0 && noiseEnvNow > 0;
            if ((noiseRuns || filterOn) && filterCoefsDue())
                updateFilterCoefs (p, pitchTable, noiseKey, filterKey, noiseRuns, coefCache);
            if constexpr (kLanes)
            {
                // The filters run in the lanes: leave their inputs and coefficients.
                lanes->tone[filled][lane] = sum;
                if (noiseRuns)
                {
                    lanes->noiseIn[filled][lane] = noiseSample (p, tables, noiseKey, raw);
                    lanes->noiseEnv[filled][lane] = static_cast<int32_t> (noiseEnvNow);
                    lanes->noiseA1[filled][lane] = noiseFilterCoefs[0].a1;
                    lanes->noiseA2[filled][lane] = noiseFilterCoefs[0].a2;
                    lanes->noiseA3[filled][lane] = noiseFilterCoefs[0].a3;
                    lanes->noiseK[filled][lane] = noiseFilterCoefs[0].k;
                    lanes->secondA1[filled][lane] = noiseFilterCoefs[1].a1;
                    lanes->secondA2[filled][lane] = noiseFilterCoefs[1].a2;
                    lanes->secondA3[filled][lane] = noiseFilterCoefs[1].a3;
                }
                else
                {
                    lanes->noiseIn[filled][lane] = 0;
                    lanes->noiseEnv[filled][lane] = 0;
                }
                if (filterOn)
                {
                    lanes->filterA1[filled][lane] = filterCoefs.a1;
                    lanes->filterA2[filled][lane] = filterCoefs.a2;
                    lanes->filterA3[filled][lane] = filterCoefs.a3;
                    lanes->filterK[filled][lane] = filterCoefs.k;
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
            if (kSideMoves && clickAmount > 0 && clickEnv > 4096)
            {
                const int64_t click = (((clickAmount * clickSample (p, tables)) >> 24) * clickEnv) >> 30;
                sum += click;
                if (tracksPeaks)
                    trackPeak (clickMax, click);
            }

            if constexpr (kLanes)
                lanes->click[filled][lane] = sum;
            else
                sums[filled] = sum;
            ++filled;

            if (fadesOut)
            {
                // A choked voice fades over 4 ms so that it does not click.
                fadeGain -= fadeStep;
                if (fadeGain <= 0)
                {
                    // This sample still passes the shaping stages but is not added.
                    ended = true;
                    fadedOut = true;
                    break;
                }
                if constexpr (kLanes)
                    lanes->fade[filled - 1][lane] = fadeGain;
                else
                    fades[filled - 1] = fadeGain;
            }

            // Everything has died away: the voice ends after this sample.
            if (ampStage == AmpStage::Finished && noiseStage == NoiseStage::Finished && hitsLeft == 0 && clickEnv <= 65535)
            {
                ended = true;
                break;
            }
        }
    };
    if (bendMoves && sideMoves)
        run (std::true_type {}, std::true_type {});
    else if (bendMoves)
        run (std::true_type {}, std::false_type {});
    else if (sideMoves)
        run (std::false_type {}, std::true_type {});
    else
        run (std::false_type {}, std::false_type {});

    call.ended = ended;
    call.coefCache = coefCache;
    call.lastTonePitch = lastTonePitch;
    call.lastToneInc = lastToneInc;
    call.lastOvertoneInc = lastOvertoneInc;
    call.lastSkinInc = lastSkinInc;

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
