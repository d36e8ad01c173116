#pragma once

#include "../params/ParamTable.h"
#include "Compressor.h"
#include "Limiter.h"
#include "MasterEq.h"
#include "Reverb.h"

#include <cstdint>

namespace kavorex
{
// The master chain after the voice sum: equalizer, compressor and reverb in the
// order eqPos selects, then the limiter, then the output stage.
// Works in place on two Q24 arrays at the host rate.
class EffectsChain
{
public:
    EffectsChain();

    // Sets every stage's sample rate, sizes the delay memories and resets state.
    // The only place that allocates.
    void prepare (double sampleRate, int blockCapacity);

    // Brings every stage up to date with the parameter copy (only what changed).
    void configureEffects (const float (&params)[kNumParams]) noexcept;

    void processEffects (int32_t* left, int32_t* right, int count) noexcept;

    // The chain with reverb sends: unsent is what the voices keep from the
    // reverb (each pad times 1 - its send), beside the whole bus. The bus takes
    // the chain as above; the reverb's input is the bus minus the unsent part,
    // taken where the reverb sits: with the equalizer after the reverb, the bus
    // as the voices made it; with the equalizer before it, after the
    // equalizer and the compressor, with the unsent part passed through an
    // equalizer of its own with the same sections and the compressor's same
    // gains. The dry path is the bus as processEffects has it; the reverb's
    // wet part is added to it (reverb.processSend). unsent is overwritten.
    void processEffects (int32_t* left, int32_t* right, int32_t* unsentLeft, int32_t* unsentRight, int count) noexcept;
    // Sends are back at 100 %: the unsent part's equalizer starts from silence next time.
    void stopSends() noexcept;

    // Applies the master volume, the soft clipper when the limiter is off,
    // converts to float and measures the output peak.
    void renderOutput (const int32_t* left, const int32_t* right, float* outLeft, float* outRight, int count) noexcept;

    // Whether a silent block would leave every stage as it is, apart from what
    // passSilence advances, and give silence out.
    bool restsOnSilence() const noexcept;
    // processEffects and renderOutput for a silent block, without touching the samples.
    void passSilence (float* outLeft, float* outRight, int count) noexcept;

    // Every stage at rest starts what runs on through silence again as after
    // prepare; a stage still carrying sound keeps it.
    void restartRunningState() noexcept;

    // All-sound-off: clears the reverb; the equalizer and dynamics keep their state.
    void clearEffectMemory() noexcept;

    // What the latest block measured, for the meters: the compressor's and the
    // limiter's gain reduction in dB and the output's peak magnitude.
    struct Meters
    {
        float compGainReduction = 0.0f;
        float limGainReduction = 0.0f;
        float outputPeak = 0.0f;
    };
    const Meters& meters() const noexcept { return latestMeters; }

    // The master volume as the output stage multiplies by it (Q24).
    int32_t masterGainQ24() const noexcept { return masterGain; }

    MasterEq masterEq;
    MasterEq unsentEq; // the same sections, for the unsent part of the bus
    Compressor compressor;
    Limiter limiter;
    Reverb reverb;

private:
    static constexpr int kEqKeySize = kEqHcSlope - kEqLcFreq + 2; // the band parameters and the rate

    void configureEqualizer (const float (&params)[kNumParams]) noexcept;
    void configureDynamics (const float (&params)[kNumParams]) noexcept;
    void runEqualizer (int32_t* left, int32_t* right, int count) noexcept;
    bool equalizerRuns() const noexcept { return eqOn >= 0.5f && masterEq.activeCount() > 0; }

    double sampleRate = 44100.0;
    float eqKey[kEqKeySize] {};
    bool eqKeyValid = false;
    Compressor::Settings compSettings;
    Limiter::Settings limSettings;
    bool dynamicsDirty = true;
    float eqOn = 1.0f;
    float eqPos = 0.0f;
    float limOnParam = 1.0f;
    int32_t masterGain = 1 << 24;
    bool sendsRunning = false; // unsentEq holds what the sends left in it
    Meters latestMeters;
};

// One output sample of the soft clipper (knee at 0.75 full scale).
int32_t softClip (int64_t y) noexcept;
} // namespace kavorex
