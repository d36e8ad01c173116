#pragma once

#include "Oscillator.h"
#include "Voice.h"
#include "VoiceNoise.h"
#include "VoiceToneVector.h"

namespace kavorex
{
// The tone pass of a segment: the oscillator with its overtone and skin layers
// at the bent pitch, scaled by its level and the amplitude envelope.

template <int kWave, bool kBendMoves, bool kLayers>
[[gnu::noinline]] inline void Voice::renderTone (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e,
                                                 int from, int to, SourceSignals& out) noexcept
{
    const int32_t* sineTable = call.tables->sine;
    const bool tracksPeaks = call.tracksPeaks;
    const int64_t tonePitch = call.tonePitch, bendAmount = call.bendAmount;
    // On the AVX-512 path the whole blocks of samples first, then the rest here.
    ToneState state { tonePhase, overtonePhase, skinPhase, toneMax };
    if (isAvx512Level (call.level))
        from = renderToneInVectors<kWave, kBendMoves, kLayers> (p, call, e, from, to, out, state);
    int64_t lastTonePitch = call.lastTonePitch;
    uint32_t lastToneInc = call.lastToneInc, lastOvertoneInc = call.lastOvertoneInc, lastSkinInc = call.lastSkinInc;
    uint32_t phase = state.phase, overtone = state.overtone, skin = state.skin;
    int32_t peak = state.peak;

    for (int i = from; i < to; ++i)
    {
        const int64_t pitch = kBendMoves ? tonePitch + ((e.bend[i] * bendAmount) >> 30) : tonePitch;
        if (pitch != lastTonePitch)
        {
            // The overtone's and the skin's increments follow the tone's.
            lastTonePitch = pitch;
            lastToneInc = pitchToIncrement (call.tables->exp2, nonNegativePitch (pitch), p.pitchIncrementBase);
            if (kLayers && p.overtoneDepth > 0)
                lastOvertoneInc = overtoneIncrement (p, lastToneInc);
            if (kLayers && p.skinLevel > 0)
                lastSkinInc = skinIncrement (p, lastToneInc);
        }
        const uint32_t inc = lastToneInc;
        const int64_t ampEnv = e.amp[i];

        int64_t pm = 0;
        if (kLayers && p.overtoneDepth > 0)
        {
            // The overtone bends the tone's phase, its depth following the amplitude envelope.
            pm = ((static_cast<int64_t> ((uint64_t { p.overtoneDepth } * static_cast<uint64_t> (ampEnv)) >> 30))
                  * sine (sineTable, overtone))
                 >> 24;
            overtone += lastOvertoneInc;
        }

        int64_t raw = waveSample<kWave> (p, sineTable, phase + static_cast<uint32_t> (pm), inc);
        if (kLayers && p.skinLevel > 0)
        {
            raw += (int64_t { p.skinLevel } * waveSample<kWave> (p, sineTable, skin, lastSkinInc)) >> 24;
            skin += lastSkinInc;
        }
        phase += inc;

        const int64_t toneOut = atNarrowLevelAndEnvelope<int64_t> (raw, p.toneLevel, ampEnv);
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
} // namespace kavorex
