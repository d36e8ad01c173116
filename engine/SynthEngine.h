#pragma once

#include "../core/ParamTable.h"
#include "../effects/EffectsChain.h"
#include "HalfbandDecimator.h"
#include "Voice.h"
#include "VoiceParams.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct VoiceLaneScratch;

// The integer drum engine: 24 voices, oversampling below 70 kHz, the halfband
// decimator and the master effects chain. Everything here runs on the audio
// thread without locks or allocation (buffers are sized in prepare).
class SynthEngine
{
public:
    static constexpr int kNumVoices = 24;
    static constexpr int kPitchTableSize = 769;
    static constexpr double kNoteZeroHz = 8.17579891564;

    SynthEngine();
    ~SynthEngine();

    void prepare (double sampleRate, int blockCapacity);

    // Renders count host-rate samples (count never exceeds the prepared capacity).
    void render (float* left, float* right, int count) noexcept;

    void noteOn (int note, int velocity) noexcept;
    void noteOff (int note) noexcept;
    void allSoundOff() noexcept;

    // Both return the new wheel position so that the processor can publish it.
    float setPitchWheel (int value14) noexcept;
    float setModWheel (int value7) noexcept;

    // Takes a block's parameter values; raises both change flags when any differs
    // (a NaN always counts as different).
    void readParameters (const float (&values)[kNumParams]) noexcept;
    void setEngineMode (int mode) noexcept;
    void setPolyphony (int voices) noexcept;
    void setBendRange (int semitones) noexcept;
    void setWheels (float pitch, float mod) noexcept;

    void updateVoiceParams() noexcept;

    // Every active voice adds count internal-rate samples into the buses, in
    // voice order: one voice at a time on the scalar path, several side by side
    // on a vector path (voicePath()), with the same bits.
    void renderVoices (int32_t* left, int32_t* right, int count) noexcept;
    // Fewer sounding voices than this render one at a time on every path (the
    // lanes would stand mostly empty); tests lower it to 1.
    int fewestVoicesForLanes = 2;

    // Engine state, public for the processor, the editor's displays and tests.
    double internalRate = 88200.0;
    double hostRate = 44100.0;
    int oversampling = 2;

    float params[kNumParams] {};
    bool voiceParamsDirty = true;
    bool effectParamsDirty = true;
    VoiceParams voiceParams;
    int32_t pitchTable[kPitchTableSize] {};
    Voice voices[kNumVoices];

    int engineMode = 0;
    int polyphony = 8;
    int bendRange = 2;
    float pitchWheel = 0.0f;
    float modWheel = 0.0f;
    uint32_t noteCounter = 1;
    int32_t masterGain = 1 << 24;

    EffectsChain effects;

    // Renders silent blocks in full instead of skipping them (to prove the skip changes nothing).
    bool skipSilenceDisabled = false;
    // How many rendering calls the silence skip has answered.
    uint64_t skippedSilentCalls() const noexcept { return silentCallsSkipped; }

    // Monitor values for the editor.
    std::atomic<int> triggerCount { 0 };
    std::atomic<int> lastNote { 60 };
    std::atomic<int> lastVelocity { 100 };
    std::atomic<float> peakTone { 0.0f }, peakClick { 0.0f }, peakNoise { 0.0f }, peakVoice { 0.0f };
    std::atomic<float> envAmp { 0.0f }, envNoise { 0.0f }, envBend { 0.0f }, envSweep { 0.0f },
        envFilter { 0.0f }, envClick { 0.0f };

private:
    int blockCapacity = 0;
    uint64_t silentCallsSkipped = 0;
    std::vector<int32_t> osLeft, osRight, busLeft, busRight;
    HalfbandDecimator decimatorLeft, decimatorRight;
    std::unique_ptr<VoiceLaneScratch> laneScratch;

    int chooseVoiceForNote() const noexcept;
    void publishMonitorValues() noexcept;
};
