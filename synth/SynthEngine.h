#pragma once

#include "../params/ParamTable.h"
#include "../effects/EffectsChain.h"
#include "EngineMonitor.h"
#include "HalfbandDecimator.h"
#include "Kit.h"
#include "../voice/Voice.h"
#include "../voice/VoiceParams.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavorex
{
struct VoiceLaneScratch;

// The integer drum engine: 24 voices, oversampling below 70 kHz, the halfband
// decimator and the master effects chain; in kit mode, sixteen pads with a
// sound each and outputs of their own. Everything here runs on the audio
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

    // One stereo output's samples; null pointers for an output the host has not enabled.
    struct OutputPair
    {
        float* left = nullptr;
        float* right = nullptr;
    };

    // Renders count host-rate samples (count never exceeds the prepared
    // capacity) of the main output and, in kit mode, of Out 2 .. Out 16
    // (aux: kNumOutputs - 1 pairs, or null for none). A pad whose output is
    // not enabled plays on Main. The outputs other than Main carry their pads
    // dry: no master effect, unity gain, the soft clipper of an output without
    // the limiter.
    void render (float* left, float* right, int count, const OutputPair* aux = nullptr) noexcept;

    // Kit off: every note plays the one sound, keyed from note 60. Kit on: a
    // note plays every pad on that note (and channel, 1..16), each at the
    // kit's reference note. noteOff releases the voices the key started.
    void noteOn (int note, int velocity, int channel = 1) noexcept;
    void noteOff (int note) noexcept;
    void allSoundOff() noexcept;

    // ---- Kits ----
    void setKitMode (bool on) noexcept;
    bool kitMode() const noexcept { return kitOn; }
    void setPadSettings (int pad, const PadSettings& settings) noexcept;
    const PadSettings& padSettings (int pad) const noexcept { return pads[clampPad (pad)]; }
    // A pad's sound value (index 0..51). Pad 0 is the instrument's own sound:
    // its values are those of the 98 parameters.
    void setPadParameter (int pad, int index, float value) noexcept;
    float padParameter (int pad, int index) const noexcept;
    // The voice settings of a pad's sound (pad 0: voiceParams()), as of the
    // latest updateVoiceParams.
    const VoiceParams& padVoiceParams (int pad) const noexcept;
    // Which pad a voice slot plays (0 in kit-off mode).
    int padOfVoice (int slot) const noexcept { return voicePads[std::clamp (slot, 0, kNumVoices - 1)]; }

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
    // on a vector path (simdLevel()), with the same bits.
    void renderVoices (int32_t* left, int32_t* right, int count) noexcept;
    // A lane group takes at least this many voices (0: what pays on the path,
    // fewestVoicesPerLaneGroup); the voices of a smaller last group render one
    // at a time. Tests lower it to 1, so that every voice runs in the lanes.
    void setFewestVoicesForLanes (int count) noexcept { fewestVoicesForLanes = count; }

    // Renders silent blocks in full when off (to prove the skip changes nothing).
    void setSilenceSkip (bool enabled) noexcept { skipSilenceDisabled = ! enabled; }
    // How many rendering calls the silence skip has answered.
    uint64_t skippedSilentCalls() const noexcept { return silentCallsSkipped; }

    // The next note's seeds start again as in a fresh instance.
    void restartNoteSeeds() noexcept { noteCounter = 1; }

    // Everything that runs on by itself, whatever is played, starts again as in
    // a freshly prepared engine: the note count that seeds the voices' noise,
    // and, in every effect at rest, the reverb's modulation, colour and ring
    // positions, the equalizer's carried errors and the limiter's gain. Voices
    // still sounding ring on, and an effect still carrying a tail keeps its
    // state, so that nothing is cut or clicks. Called where a render starts.
    void restartRunningState() noexcept;
    // Whether the engine rests: no voice sounds and every decimator and effect
    // holds silence, so a silent block would come out silent.
    bool isAtRest() const noexcept;

    double internalSampleRate() const noexcept { return internalRate; }
    double hostSampleRate() const noexcept { return hostRate; }
    int oversamplingFactor() const noexcept { return oversampling; }
    const int32_t* filterPitchTable() const noexcept { return pitchTable; }
    int currentEngineMode() const noexcept { return engineMode; }
    int currentPolyphony() const noexcept { return polyphony; }
    int currentBendRange() const noexcept { return bendRange; }
    float currentModWheel() const noexcept { return modWheel; }
    uint32_t noteCounterNow() const noexcept { return noteCounter; }

    // One parameter value, as the tools and tests set them (the processor hands
    // over whole blocks through readParameters). Both change flags go up, so the
    // settings follow on the next render or updateVoiceParams.
    void setParameter (int index, float value) noexcept;
    const float (&parameterValues() const noexcept)[kNumParams] { return paramValues; }
    bool voiceParamsPending() const noexcept { return voiceParamsDirty; }
    bool effectParamsPending() const noexcept { return effectParamsDirty; }

    // The settings all voices share, computed from the parameters.
    const VoiceParams& voiceParams() const noexcept { return sharedVoiceParams; }
    // For tests that need a setting no parameter value reaches.
    VoiceParams& voiceParamsForTesting() noexcept { return sharedVoiceParams; }

    // The voices, for the tools and tests that start or render one directly.
    Voice (&voices() noexcept)[kNumVoices] { return voiceSlots; }
    const Voice (&voices() const noexcept)[kNumVoices] { return voiceSlots; }
    bool anyVoiceActive() const noexcept;

    // The master chain.
    EffectsChain& effects() noexcept { return effectsChain; }
    const EffectsChain& effects() const noexcept { return effectsChain; }

    // The values published for the editor after every block.
    const EngineMonitor& monitor() const noexcept { return monitorValues; }
    // For tests and benchmarks that stage what a view shows.
    EngineMonitor& monitorForTesting() noexcept { return monitorValues; }

private:
    float paramValues[kNumParams] {};
    bool voiceParamsDirty = true;
    bool effectParamsDirty = true;
    VoiceParams sharedVoiceParams;
    Voice voiceSlots[kNumVoices];
    EffectsChain effectsChain;

    double internalRate = 88200.0;
    double hostRate = 44100.0;
    int oversampling = 2;
    int32_t pitchTable[kPitchTableSize] {};

    int engineMode = 0;
    int polyphony = 8;
    int bendRange = 2;
    float pitchWheel = 0.0f;
    float modWheel = 0.0f;
    uint32_t noteCounter = 1;

    int fewestVoicesForLanes = 0;
    bool skipSilenceDisabled = false;

    int blockCapacity = 0;
    uint64_t silentCallsSkipped = 0;
    std::vector<int32_t> osLeft, osRight, busLeft, busRight;
    HalfbandDecimator decimatorLeft, decimatorRight;
    // Out 2 .. Out 16: a decimator pair each; one scratch for all, as they
    // render one after another.
    HalfbandDecimator auxDecimators[kNumOutputs - 1][2];
    uint32_t auxDecimatorsRunning = 0; // a bit per output whose decimators may still hold a tail
    std::vector<int32_t> auxOsLeft, auxOsRight, auxBusLeft, auxBusRight;
    std::unique_ptr<VoiceLaneScratch> laneScratch;
    EngineMonitor monitorValues;

    // Reverb sends: each pad's send (Q15, 32768 = all of it) and, while any
    // pad on Main sends less than all, what it keeps from the reverb (the
    // unsent part: each such pad times 1 - send), summed on a bus of its own
    // at the internal rate, decimated by a decimator pair of its own and
    // handed to the chain beside Main. One scratch pair takes such a pad's
    // voices before they are added to both.
    static constexpr int32_t kFullSend = 32768;
    int32_t padSends[kNumPads] {};
    bool sendsRunning = false; // the unsent bus, its decimators and the chain's send stage hold state
    HalfbandDecimator unsentDecimators[2];
    std::vector<int32_t> unsentOsLeft, unsentOsRight, unsentBusLeft, unsentBusRight, padScratchLeft, padScratchRight;
    // Whether any pad playing on Main this block sends less than all of itself.
    bool sendsBelowFull (const OutputPair* aux) const noexcept;
    // Back to every send at 100 %: the unsent bus's decimators and the chain's send stage start from silence.
    void stopSends() noexcept;
    bool unsentDecimatorsSilent() const noexcept;

    // Kits: the pads' settings, the sounds of pads 1..15 (pad 0's are paramValues)
    // with their voice settings and which of them changed, and for every voice
    // slot the pad it plays and the key that started it.
    static constexpr uint32_t kAllPads = (1u << kNumPads) - 1u;

    bool kitOn = false;
    PadSettings pads[kNumPads];
    float extraPadValues[kNumPads - 1][kNumPadSoundParams] {};
    VoiceParams extraPadVoiceParams[kNumPads - 1];
    uint32_t padsToUpdate = kAllPads; // a bit per pad whose voice settings are pending
    uint8_t voicePads[kNumVoices] {};
    uint8_t voiceKeys[kNumVoices] {};
    static int clampPad (int pad) noexcept { return std::clamp (pad, 0, kNumPads - 1); }

    // The voice settings of a sound from its values and the engine's settings.
    void computeVoiceParams (const float* values, VoiceParams& p) const noexcept;
    // A pad's sound changed; every pad's voice settings follow an engine setting that changed.
    void soundChanged (int pad) noexcept;
    void voiceSettingsChanged() noexcept;

    int chooseVoiceForNote() const noexcept;
    void startVoice (const VoiceParams& p, int voiceNote, int velocity, int pad, int key) noexcept;
    void kitNoteOn (int note, int velocity, int channel) noexcept;
    void fadeOldestSounding (int limit) noexcept;
    void renderVoiceGroup (Voice* const* voices, int voiceCount, const VoiceParams& p, int32_t* left, int32_t* right,
                           int count) noexcept;
    // The output a pad plays on this block: its own when enabled, else Main (0).
    int outputOfPad (int pad, const OutputPair* aux) const noexcept;
    // Whether two pads hold the same sound, value for value (bit for bit, so
    // that their voice settings are the same too).
    bool padsSoundAlike (int a, int b) const noexcept;
    // The kit's voices on one output (-1: on every output), pad by pad, into
    // internal-rate buses; with unsent buses, also each pad's unsent part.
    void renderOutputVoices (int output, const OutputPair* aux, int32_t* left, int32_t* right, int count,
                             int32_t* unsentLeft = nullptr, int32_t* unsentRight = nullptr) noexcept;
    // Renders, decimates and converts one of the outputs after Main; returns
    // whether it had anything to render.
    bool renderAuxOutput (int output, const OutputPair* aux, int count) noexcept;
    bool auxDecimatorsSilent (int output) noexcept;
    bool auxOutputsSilent() noexcept;
    // Every voice with the kit off (or no other output), else the pads on Main;
    // with unsent buses (sends below 100 %), also what the pads keep from the reverb.
    void renderMainVoices (const OutputPair* aux, int32_t* left, int32_t* right, int32_t* unsentLeft,
                           int32_t* unsentRight, int count) noexcept;
    static void silenceAuxOutputs (const OutputPair* aux, int count) noexcept;
    void publishMonitorValues() noexcept;
    void publishChainMeters() noexcept;
};
} // namespace kavorex
