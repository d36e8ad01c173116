#include "Voice.h"

#include "../dsp/CompileTimeCases.h"
#include "Oscillator.h"
#include "VoiceEnvelopes.h"
#include "VoiceNoise.h"
#include "VoiceShaping.h"
#include "VoiceSources.h"

#include <algorithm>
#include <type_traits>

namespace kavorex
{
void Voice::start (const VoiceParams& p, int midiNote, int midiVelocity, const uint32_t (&seeds)[kSeedCount]) noexcept
{
    active = true;
    fading = false;
    released = false;
    note = midiNote;
    velocity = static_cast<int32_t> ((static_cast<uint32_t> (midiVelocity) * 32768u) / 127u);
    keyOffset = midiNote - 60;
    fadeGain = 32768;
    age = 0;

    tonePhase = skinPhase = overtonePhase = 0;
    clickPhase = 0;
    digitalPhase = epromPhase = 0;
    for (int j = 0; j < kMetalPartials; ++j)
        metalPhases[j] = seeds[j]; // random phases keep the metallic partials from starting in step
    rng = seeds[6];

    lfsr = 0x7FFF;
    pink[0] = pink[1] = pink[2] = 0;
    clickNoiseLow = 0;
    noiseFilterState[0] = noiseFilterState[1] = SvfState {};
    coefCountdown = 0;

    bendLin = bendExp = kUnityQ30;
    clickEnv = kUnityQ30;
    sweepEnv = kUnityQ30;
    noiseStage = NoiseStage::Attack;
    noiseEnv = 0;

    hitsLeft = p.multiCount - 1;
    hitCountdown = hitInterval (p, seeds[6]);
    lastHit = p.multiCount == 1;

    ampStage = AmpStage::Attack;
    ampLin = ampExp = ampSlow = 0;
    holdCount = p.holdSamples;
    releasing = false;

    filterEnv = kUnityQ30;
    filterState = SvfState {};

    ratePhase = 0;
    rateHold = 0;
    vintageLow = 0;
    dcIn = dcOut = 0;

    toneMax = clickMax = noiseMax = outMax = 0;
    ampOut = noiseOut = 0;
}

VoiceCall Voice::beginCall (const VoiceParams& p) noexcept
{
    // "Gate" releases at the first sample after the note-off (a repeat that
    // clears the release sets it again at once).
    if (released && p.gateMode)
        releasing = true;

    // Key tracking, velocity scaling of bend, click and level.
    VoiceCall call;
    call.tables = &sharedTables();
    const int64_t keyOct = (int64_t { keyOffset } * 65536) / 12;
    call.tonePitch = p.basePitch + ((p.keyTrack * keyOct) >> 16);
    call.noiseKey = static_cast<int32_t> ((p.noiseTrack * keyOct) >> 16);
    call.filterKey = static_cast<int32_t> ((p.filterTrack * keyOct) >> 16);
    const int64_t velocityLoss = 32768 - velocity;
    call.bendAmount = ((32768 - ((velocityLoss * p.bendVelocity) >> 15)) * p.bendDepth) >> 15;
    call.clickAmount = (int64_t { p.clickLevel } * velocity) >> 15;
    call.voiceGain = (int64_t { p.levelGain } * (32768 - ((p.ampVelocity * velocityLoss) >> 15))) >> 15;

    call.toneRuns = p.toneLevel > 0 || p.noiseType >= kNoiseRing;
    call.filterOn = p.filterType != kFilterOff;
    call.tracksPeaks = monitored;
    call.fadesOut = fading;
    call.level = simdLevel();
    return call;
}

void Voice::endCall (const VoiceCall& call, int count) noexcept
{
    if (call.ended)
        active = false;
    else
        age += static_cast<uint32_t> (count);
}

void Voice::render (const VoiceParams& params, const int32_t* pitchTable, int32_t* left, int32_t* right,
                    int count) noexcept
{
    // A local copy of the settings: the compiler can then keep them in registers,
    // since nothing written in the loop can alias them.
    const VoiceParams p = params;
    VoiceCall call = beginCall (p);

    // The voice is rendered in chunks of up to kVoiceChunk samples. The sources and
    // envelopes leave the chunk's sum (VoiceSources.h); then each shaping stage
    // runs over the whole chunk in its own loop (the DC blocker in the loop that
    // adds the voice to the buses). Every shaping stage
    // depends only on its input and its own memory, so the order of the work
    // between stages does not change a bit, while each small loop keeps its state
    // in registers and decides its settings once per chunk instead of every sample.
    int64_t chunkSum[kVoiceChunk];
    int32_t chunkFade[kVoiceChunk];
    const bool tracksPeaks = call.tracksPeaks, fadesOut = call.fadesOut;
    const int64_t panLeft = p.panLeft, panRight = p.panRight, voiceGain = call.voiceGain;
    int done = 0;

    while (done < count && ! call.ended)
    {
        bool fadedOut = false; // the last sample ends the fade and is not added
        const int filled = renderSources<false> (p, pitchTable, call, std::min (count - done, kVoiceChunk), chunkSum,
                                                 chunkFade, nullptr, 0, fadedOut);
        // A drive that is the only shaping stage runs in the loop below.
        const bool driveOnly = driveIsTheOnlyShaping (p);
        if (! driveOnly)
            shapeChunk (p, chunkSum, filled);

        // The DC blocker, gain, peak, fade and pan, straight into the buses. The
        // peak is held in a local: the bus stores could otherwise alias it.
        const int added = fadedOut ? filled - 1 : filled;
        int32_t peak = outMax;
        OutputMemory<int64_t> memory { dcIn, dcOut };
        const auto peakOf = [&](int, int64_t out) __attribute__ ((always_inline))
        {
            if (tracksPeaks)
                trackPeak (peak, out);
        };
        const auto fadeOf = [&](int i, int64_t out) __attribute__ ((always_inline))
        {
            return atGainQ15<int64_t> (out, chunkFade[i]);
        };
        // Each case compiled on its own: a lone drive, a fade, and a centred pan
        // (one product serves both buses).
        const auto output = [&](auto driveCase, auto fadeCase, auto centredCase) __attribute__ ((always_inline))
        {
            outputChunk (
                p, memory, voiceGain, EverySampleFilled {}, EverySampleFilled {}, driveCase, fadeCase, centredCase,
                added, chunkSum, peakOf,
                fadeOf, [&](int i, int64_t toLeft, int64_t toRight) __attribute__ ((always_inline)) {
                    addToBus (left[done + i], toLeft);
                    addToBus (right[done + i], toRight);
                });
        };
        withCases (output, driveOnly, fadesOut, panLeft == panRight);
        // The sample that ends the fade passes the blocker and the peak but is not added.
        if (added < filled)
            outputChunk (p, memory, voiceGain, EverySampleFilled {}, EverySampleFilled {}, driveOnly, false, true, 1,
                         chunkSum + added, peakOf, fadeOf, [] (int, int64_t, int64_t) {});
        outMax = peak;
        dcIn = memory.dcIn;
        dcOut = memory.dcOut;
        done += filled;
    }

    endCall (call, count);
}

int32_t Voice::bendEnvelope() const noexcept
{
    return std::max (bendLin, bendExp);
}
int32_t Voice::sweepEnvelope() const noexcept
{
    return sweepEnv;
}
int32_t Voice::filterEnvelope() const noexcept
{
    return filterEnv;
}
int32_t Voice::clickEnvelope() const noexcept
{
    return clickEnv;
}
} // namespace kavorex
