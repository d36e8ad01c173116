#include "Voice.h"

#include "Oscillator.h"
#include "VoiceEnvelopes.h"
#include "VoiceNoise.h"
#include "VoiceShaping.h"

#include <algorithm>
#include <type_traits>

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

void Voice::render (const VoiceParams& params, const int32_t* pitchTable, int32_t* left, int32_t* right, int count) noexcept
{
    // A local copy of the settings: the compiler can then keep them in registers,
    // since nothing written in the loop can alias them.
    const VoiceParams p = params;
    const SharedTables& tables = sharedTables();

    // "Gate" releases at the first sample after the note-off (a repeat that
    // clears the release sets it again at once).
    if (released && p.gateMode)
        releasing = true;

    // Per-call set-up: key tracking, velocity scaling of bend, click and level.
    const int64_t keyOct = (int64_t { keyOffset } * 65536) / 12;
    const int64_t tonePitch = p.basePitch + ((p.keyTrack * keyOct) >> 16);
    const int32_t noiseKey = static_cast<int32_t> ((p.noiseTrack * keyOct) >> 16);
    const int32_t filterKey = static_cast<int32_t> ((p.filterTrack * keyOct) >> 16);
    const int64_t velocityLoss = 32768 - velocity;
    const int64_t bendAmount = ((32768 - ((velocityLoss * p.bendVelocity) >> 15)) * p.bendDepth) >> 15;
    const int64_t clickAmount = (int64_t { p.clickLevel } * velocity) >> 15;
    const int64_t voiceGain = (int64_t { p.levelGain } * (32768 - ((p.ampVelocity * velocityLoss) >> 15))) >> 15;

    const bool ringNoise = p.noiseType >= kNoiseRing;
    const bool toneRuns = p.toneLevel > 0 || ringNoise;
    const bool filterOn = p.filterType != kFilterOff;
    CoefCache coefCache;

    // The tone's increment, kept while its pitch does not move (a settled bend).
    // The pitch is compared before its limits are applied, which are then needed
    // only on a change; no pitch reaches INT64_MIN, so the first sample computes.
    int64_t lastTonePitch = INT64_MIN;
    uint32_t lastToneInc = 0, lastOvertoneInc = 0, lastSkinInc = 0;

    // The voice is rendered in chunks of up to 64 samples, in two passes. The
    // first runs the sources and envelopes and gathers their sum; the second runs
    // each shaping stage over the whole chunk in its own loop (the DC blocker in
    // the loop that adds the voice to the buses). Every shaping stage
    // depends only on its input and its own memory, so the order of the work
    // between stages does not change a bit, while each small loop keeps its state
    // in registers and decides its settings once per chunk instead of every sample.
    constexpr int kChunk = 64;
    int64_t chunkSum[kChunk];
    int32_t chunkFade[kChunk];
    const bool tracksPeaks = monitored, fadesOut = fading; // fixed for the call
    const int64_t panLeft = p.panLeft, panRight = p.panRight;
    int done = 0;
    bool ended = false;

    while (done < count && ! ended)
    {
        const int chunkEnd = std::min (count - done, kChunk);
        int filled = 0;     // samples that reach the shaping stages
        bool fadedOut = false; // the last of them ends the fade and is not added

        // Envelopes that have decayed to exactly zero stay there until a repeat
        // strikes, so a chunk that no repeat can reach skips them: a settled bend
        // leaves the tone's pitch fixed, and the click, sweep and filter envelopes
        // drop out. The loop is compiled once for each of these cases.
        const bool repeatMayStrike = hitsLeft > 0;
        const bool bendMoves = bendLin != 0 || bendExp != 0 || (repeatMayStrike && p.multiAll);
        const bool sideMoves = clickEnv != 0 || sweepEnv != 0 || filterEnv != 0 || repeatMayStrike;
        // Forced inline (like the filters and waves it calls): as separate functions
        // the variants would reach every local of this call through memory.
        const auto renderSources = [&] (auto bendCase, auto sideCase) __attribute__ ((always_inline))
        {
            constexpr bool kBendMoves = decltype (bendCase)::value;
            constexpr bool kSideMoves = decltype (sideCase)::value;
            for (; filled < chunkEnd; )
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

                // Click, after the filter so that it keeps its snap.
                if (kSideMoves && clickAmount > 0 && clickEnv > 4096)
                {
                    const int64_t click = (((clickAmount * clickSample (p, tables)) >> 24) * clickEnv) >> 30;
                    sum += click;
                    if (tracksPeaks)
                        trackPeak (clickMax, click);
                }

                chunkSum[filled] = sum;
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
                    chunkFade[filled - 1] = fadeGain;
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
            renderSources (std::true_type {}, std::true_type {});
        else if (bendMoves)
            renderSources (std::true_type {}, std::false_type {});
        else if (sideMoves)
            renderSources (std::false_type {}, std::true_type {});
        else
            renderSources (std::false_type {}, std::false_type {});

        shapeChunk (p, chunkSum, filled);

        // The DC blocker, gain, peak, fade and pan, straight into the buses. The
        // settings, the peak and the blocker's memories are held in locals: the bus
        // stores could otherwise alias them.
        const int added = fadedOut ? filled - 1 : filled;
        int32_t peak = outMax;
        int64_t dcInNow = dcIn, dcOutNow = dcOut;
        for (int i = 0; i < filled; ++i)
        {
            int64_t out = (blockDc (chunkSum[i], dcInNow, dcOutNow) * voiceGain) >> 15;
            if (tracksPeaks)
                trackPeak (peak, out);
            if (i == added)
                break; // the sample that ends the fade is not added
            if (fadesOut)
                out = (out * chunkFade[i]) >> 15;
            addToBus (left[done + i], (out * panLeft) >> 15);
            addToBus (right[done + i], (out * panRight) >> 15);
        }
        outMax = peak;
        dcIn = dcInNow;
        dcOut = dcOutNow;
        done += filled;
    }

    if (ended)
        active = false;
    else
        age += static_cast<uint32_t> (count);
}

int32_t Voice::bendEnvelope() const noexcept { return std::max (bendLin, bendExp); }
int32_t Voice::sweepEnvelope() const noexcept { return sweepEnv; }
int32_t Voice::filterEnvelope() const noexcept { return filterEnv; }
int32_t Voice::clickEnvelope() const noexcept { return clickEnv; }
