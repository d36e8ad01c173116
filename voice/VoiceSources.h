#pragma once

#include "../dsp/CompileTimeCases.h"
#include "Oscillator.h"
#include "Voice.h"
#include "VoiceEnvelopePass.h"
#include "VoiceFilterPass.h"
#include "VoiceLanes.h"
#include "VoiceNoisePass.h"
#include "VoiceTonePass.h"

#include <algorithm>
#include <type_traits>

namespace kavorex
{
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

template <bool kLanes, bool kBendMoves, bool kSideMoves>
[[gnu::always_inline]] inline void Voice::renderSignal (const VoiceParams& p, const int32_t* pitchTable,
                                                        VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                                                        bool lastFadedOut, SourceSignals& signal, int64_t* sums,
                                                        int32_t* fades, LaneSources* lanes, int lane) noexcept
{
    // The tone is compiled once per wave, and apart for the plain tone without
    // its overtone and skin layers.
    if (call.toneRuns)
        withCases (
            [&](auto wave, auto layers) __attribute__ ((always_inline)) {
                renderTone<decltype (wave)::value, kBendMoves, decltype (layers)::value> (p, call, e, from, to, signal);
            },
            WaveChoice { p.wave }, p.overtoneDepth > 0 || p.skinLevel > 0);
    else
        for (int i = from; i < to; ++i)
            signal.raw[i] = signal.tone[i] = 0;

    const int32_t countdown = coefCountdown;
    renderNoiseAndClick<kLanes, kSideMoves> (p, pitchTable, call, e, from, to, signal, lanes, lane);

    if constexpr (kLanes)
    {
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
[[gnu::always_inline]] inline int Voice::renderSources (const VoiceParams& p, const int32_t* pitchTable,
                                                        VoiceCall& call, int count, int64_t* sums, int32_t* fades,
                                                        LaneSources* lanes, int lane, bool& fadedOut) noexcept
{
    SourceEnvelopes e;
    SourceSignals ownSignal;
    SourceSignals& signal = kLanes ? lanes->signalSlots[lane].signals : ownSignal;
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
        const auto run = [&](auto bendCase, auto sideCase) __attribute__ ((always_inline))
        {
            constexpr bool kBendMoves = decltype (bendCase)::value;
            constexpr bool kSideMoves = decltype (sideCase)::value;
            const int n = stepEnvelopes<kBendMoves, kSideMoves> (p, call, filled, count, e, ended, fadedOut);
            // No repeat strikes after the segment's first sample, so its
            // envelopes only fall from there: those that change nothing in it
            // leave the signal's passes.
            const bool bendRead = kBendMoves && n > 0 && bendMovesPitch (call, e.bend[filled]);
            const bool sideRead =
                kSideMoves && n > 0 && readsSideEnvelopes (p, call, e.click[filled], e.sweep[filled], e.filter[filled]);
            const auto signalRun = [&](auto bendRead, auto sideRead) __attribute__ ((always_inline))
            {
                renderSignal<kLanes, decltype (bendRead)::value, decltype (sideRead)::value> (
                    p, pitchTable, call, e, filled, filled + n, fadedOut, signal, sums, fades, lanes, lane);
            };
            withCases (signalRun, bendRead, sideRead);
            filled += n;
        };
        withCases (run, bendMoves, sideMoves);
    }
    call.ended = ended;

    if constexpr (kLanes)
    {
        // The samples after the voice's end are silent inputs for the lanes.
        for (int i = filled; i < count; ++i)
        {
            signal.tone[i] = signal.click[i] = 0;
            lanes->noiseIn[i][lane] = 0;
            lanes->noiseEnv[i][lane] = 0;
        }
    }
    (void) sums;
    (void) fades;
    (void) lanes;
    (void) lane;
    return filled;
}

inline void Voice::renderSourcesFromEnvelopes (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                                               int count, const SourceEnvelopes& e, bool bendMoves, bool sideMoves,
                                               LaneSources& lanes, int lane) noexcept
{
    SourceSignals& signal = lanes.signalSlots[lane].signals;
    const auto run = [&](auto bendCase, auto sideCase) __attribute__ ((always_inline))
    {
        renderSignal<true, decltype (bendCase)::value, decltype (sideCase)::value> (
            p, pitchTable, call, e, 0, count, false, signal, nullptr, nullptr, &lanes, lane);
    };
    withCases (run, bendMoves, sideMoves);
    call.ended = false;
}
} // namespace kavorex
