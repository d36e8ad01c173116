#pragma once

#include "Voice.h"
#include "VoiceLanes.h"
#include "VoiceNoise.h"

#include <algorithm>
#include <type_traits>

namespace kavorex
{
// The noise pass of a segment: the noise through its filter, scaled by its
// level and envelope and added to the tone, and the click beside it (with
// lanes, the filter's input for the lanes instead, and its coefficients where
// they change).

template <bool kLanes, bool kSideMoves>
[[gnu::noinline]] inline void Voice::renderNoiseAndClick (const VoiceParams& p, const int32_t* pitchTable,
                                                          VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                                                          SourceSignals& out, LaneSources* lanes, int lane) noexcept
{
    const SharedTables& tables = *call.tables;
    const bool tracksPeaks = call.tracksPeaks, filterOn = call.filterOn;
    const int64_t clickAmount = call.clickAmount;
    const int32_t noiseKey = call.noiseKey, filterKey = call.filterKey;
    const int64_t noiseLevel = p.noiseLevel;
    FilterCoefCache coefCache = call.coefCache;

    // The click, added after the voice filter so that it keeps its snap. It is
    // made after the noise of the same sample, as both may draw random numbers.
    const auto click = [&](int i) __attribute__ ((always_inline))
    {
        int64_t value = 0;
        if (kSideMoves && clickAmount > 0 && e.click[i] > 4096)
        {
            value = atLevelAndEnvelope<int64_t> (clickSample (p, tables, e.click[i]), clickAmount, e.click[i]);
            if (tracksPeaks)
                trackPeak (clickMax, value);
        }
        out.click[i] = value;
    };

    // With lanes, the coefficients of both filters as they stand at sample i.
    const auto coefficientRows = [&](int i) __attribute__ ((always_inline))
    {
        lanes->coefsRenewed[i][lane] = 1;
        call.coefsRenewedInLanes = true;
        lanes->noiseA1[i][lane] = noiseFilterCoefs[0].a1;
        lanes->noiseA2[i][lane] = noiseFilterCoefs[0].a2;
        lanes->noiseA3[i][lane] = noiseFilterCoefs[0].a3;
        lanes->noiseK[i][lane] = noiseFilterCoefs[0].k;
        lanes->secondA1[i][lane] = noiseFilterCoefs[1].a1;
        lanes->secondA2[i][lane] = noiseFilterCoefs[1].a2;
        lanes->secondA3[i][lane] = noiseFilterCoefs[1].a3;
        lanes->filterA1[i][lane] = filterCoefs.a1;
        lanes->filterA2[i][lane] = filterCoefs.a2;
        lanes->filterA3[i][lane] = filterCoefs.a3;
        lanes->filterK[i][lane] = filterCoefs.k;
    };

    // The steady case of a voice in its plain decay, its white noise drawn in
    // the lanes and its click silent: the envelope lanes found its noise
    // envelope above zero on every sample of the chunk or on none, and left
    // that envelope in the lanes' rows (LaneRenderer::steadyNoise). Only the
    // renewals of the coefficients are left to do (as the runs below would
    // make them), and the click's zeros.
    if constexpr (kLanes && ! kSideMoves)
        if (call.noiseThroughChunk != NoiseThroughChunk::Unknown)
        {
            const bool noiseRuns = noiseLevel > 0 && call.noiseThroughChunk == NoiseThroughChunk::AboveZero;
            if (noiseRuns || filterOn)
                for (int i = from; i < to;)
                {
                    if (coefCountdown <= 0)
                    {
                        bool renewed = false;
                        if (noiseRuns)
                            renewed |= updateNoiseFilterCoefs (p, pitchTable, noiseKey, sweepEnv, coefCache);
                        if (filterOn)
                            renewed |= updateVoiceFilterCoefs (p, pitchTable, filterKey, filterEnv, coefCache);
                        if (renewed)
                            coefficientRows (i);
                        coefCountdown = 8; // this sample and the next seven
                    }
                    const int runEnd = std::min (to, i + coefCountdown);
                    coefCountdown -= runEnd - i;
                    i = runEnd;
                }
            call.noiseInLanes |= noiseRuns && from < to;
            std::fill (out.click + from, out.click + to, 0);
            call.coefCache = coefCache;
            return;
        }

    // The coefficients of both filters are renewed together every 8 samples,
    // the noise filter's only while the noise sounds: the pass goes in runs
    // that start at a renewal or where the noise starts or stops.
    const auto noiseRun = [&](auto filterType) __attribute__ ((always_inline))
    {
        constexpr int kFilterType = decltype (filterType)::value;
        for (int i = from; i < to;)
        {
            const bool noiseRuns = noiseLevel > 0 && e.noise[i] > 0;
            const bool ticks = noiseRuns || filterOn;
            if (ticks && coefCountdown <= 0)
            {
                bool renewed = false;
                if (noiseRuns)
                    renewed |=
                        updateNoiseFilterCoefs (p, pitchTable, noiseKey, kSideMoves ? e.sweep[i] : sweepEnv, coefCache);
                // Without lanes the voice filter's pass renews its own on the same samples.
                if (kLanes && filterOn)
                    renewed |= updateVoiceFilterCoefs (p, pitchTable, filterKey, kSideMoves ? e.filter[i] : filterEnv,
                                                       coefCache);
                // The lanes keep the coefficients in force until they change.
                if (kLanes && renewed)
                    coefficientRows (i);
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
                    }
                    click (i);
                }
            }
            else if constexpr (kLanes)
            {
                // The filters run in the lanes: leave their inputs and coefficients.
                call.noiseInLanes = true;
                if (call.noiseDrawnInLanes)
                    // The envelope lanes left the noise envelope too.
                    for (; i < runEnd && e.noise[i] > 0; ++i)
                        click (i);
                else
                    for (; i < runEnd && e.noise[i] > 0; ++i)
                    {
                        lanes->noiseIn[i][lane] = noiseSample (p, tables, noiseKey, out.raw[i]);
                        lanes->noiseEnv[i][lane] = e.noise[i];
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
                    const int64_t noise = atNarrowLevelAndEnvelope<int64_t> (filtered, noiseLevel, e.noise[i]);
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
} // namespace kavorex
