#pragma once

#include "../dsp/StateVariableFilter.h"
#include "../dsp/Tables.h"
#include "VoiceParams.h"
#include "../dsp/SimdLevel.h"

#include <cstdint>

namespace kavorex
{
struct LaneSources;

// The samples a voice renders in one chunk. Each chunk has fixed costs (the
// lanes gather their voices' memories and hand them back, the passes set up
// their runs), which 128 samples share out better than 64; 256 would take
// twice the stack on the audio thread (the lanes' sums of a chunk take 24 KB
// at 128) for little more. Every chunk buffer of the scalar voice and the
// lanes is this long.
constexpr int kVoiceChunk = 128;

// The envelope values of each sample of a chunk, worked out ahead of the sound
// that follows them.
struct SourceEnvelopes
{
    int32_t amp[kVoiceChunk], noise[kVoiceChunk], click[kVoiceChunk], sweep[kVoiceChunk], filter[kVoiceChunk],
        fade[kVoiceChunk];
    int64_t bend[kVoiceChunk];
};

// The sound of each sample of a chunk between the passes that make it.
struct SourceSignals
{
    int64_t raw[kVoiceChunk];   // the tone oscillator before its level (the ring noise reads it)
    int64_t tone[kVoiceChunk];  // the tone, then tone and noise: the voice filter's input
    int64_t click[kVoiceChunk]; // the click, added after the voice filter
};

// The pitches of the filter coefficients last computed in the current rendering
// call: within a call the table and the settings are fixed, so an equal pitch
// gives the coefficients already held.
struct FilterCoefCache
{
    bool noiseValid = false, filterValid = false;
    int64_t noisePitch = 0, filterPitch = 0;
};

// What the envelope lanes know of a voice's noise envelope over a whole
// chunk: above zero on every sample, zero on every sample, or neither (or
// not worked out in the lanes).
enum class NoiseThroughChunk : uint8_t
{
    Unknown,
    AboveZero,
    Zero
};

// The set-up of one rendering call (key tracking, velocity scaling, the flags
// fixed for the call), kept across the chunks the call is rendered in.
struct VoiceCall
{
    const SharedTables* tables = nullptr;
    int64_t tonePitch = 0;
    int32_t noiseKey = 0, filterKey = 0;
    int64_t bendAmount = 0, clickAmount = 0, voiceGain = 0;
    bool toneRuns = false, filterOn = false;
    bool tracksPeaks = false, fadesOut = false;
    bool ended = false;
    bool noiseInLanes = false;        // the noise ran in the chunk last rendered for the lanes
    bool coefsRenewedInLanes = false; // and some filter coefficients changed in it
    // The lanes draw the chunk's white noise themselves (the voice draws no
    // other random number in it).
    bool noiseDrawnInLanes = false;
    // The noise envelope through the chunk being rendered, where the lanes
    // hand the noise pass its steady case.
    NoiseThroughChunk noiseThroughChunk = NoiseThroughChunk::Unknown;
    SimdLevel level = SimdLevel::Scalar; // the instruction set the passes that have vector versions use
    FilterCoefCache coefCache;
    // The tone's increment, kept while its pitch does not move (a settled bend).
    // The pitch is compared before its limits are applied, which are then needed
    // only on a change; no pitch reaches INT64_MIN, so the first sample computes.
    int64_t lastTonePitch = INT64_MIN;
    uint32_t lastToneInc = 0, lastOvertoneInc = 0, lastSkinInc = 0;
};

// The amplitude envelope's stages. Release is entered from attack, hold or
// decay in "Gate" mode; an "All" repeat returns to attack from any of them.
enum class AmpStage : int32_t
{
    Attack,
    Hold,
    Decay,
    Release,
    Finished
};
// The noise envelope has no hold and no release stage of its own.
enum class NoiseStage : int32_t
{
    Attack,
    Decay,
    Finished
};

// One of the engine's 24 drum voices. The allocation fields are driven by
// SynthEngine; the source and shaping fields by the voice's own rendering.
// Samples inside the voice are Q24, envelopes Q30, gains Q15, phases unsigned
// 32-bit. The voice sum and the shaping memories are kept in 64 bits so that
// extreme settings saturate at the bus instead of overflowing on the way.
struct Voice
{
    static constexpr int kSeedCount = 7;
    static constexpr int kMetalPartials = 6;

    // allocation
    int32_t note = -1;
    bool active = false;
    bool fading = false;
    bool released = false;
    uint32_t age = 0;
    bool monitored = false;
    int32_t velocity = 0;  // Q15
    int32_t keyOffset = 0; // note - 60
    int32_t fadeGain = 32768;
    int32_t fadeStep = 1;
    uint32_t rng = 0;

    // oscillators
    uint32_t tonePhase = 0, skinPhase = 0, overtonePhase = 0;
    uint32_t clickPhase = 0;
    uint32_t digitalPhase = 0, epromPhase = 0;
    uint32_t metalPhases[kMetalPartials] {};

    // noise generators
    uint32_t lfsr = 0x7FFF;
    int32_t digitalHold = 0; // kept across notes: a reused slot starts from its last value
    int32_t pink[3] {};
    int32_t clickNoiseLow = 0;

    // noise filter (two stages for LP24); coefficients persist across notes
    SvfState noiseFilterState[2];
    SvfCoefs noiseFilterCoefs[2];
    int32_t coefCountdown = 0;

    // source envelopes, Q30
    int32_t bendLin = 0, bendExp = 0;
    int32_t clickEnv = 0;
    int32_t sweepEnv = 0;
    NoiseStage noiseStage = NoiseStage::Finished;
    int32_t noiseEnv = 0;

    // multi-hit
    int32_t hitsLeft = 0;
    int32_t hitCountdown = 0;
    bool lastHit = true;

    // amplitude envelope
    AmpStage ampStage = AmpStage::Finished;
    int32_t ampLin = 0, ampExp = 0, ampSlow = 0;
    int32_t holdCount = 0;
    bool releasing = false;

    // voice filter
    int32_t filterEnv = 0;
    SvfState filterState;
    SvfCoefs filterCoefs;

    // shaping memories
    uint32_t ratePhase = 0;
    int64_t rateHold = 0;
    int64_t vintageLow = 0;
    int32_t lofiCount = 0; // the Lo-Fi sample-and-hold is kept across notes
    int64_t lofiHold = 0;
    int64_t dcIn = 0, dcOut = 0;

    // monitor
    int32_t toneMax = 0, clickMax = 0, noiseMax = 0, outMax = 0;
    int32_t ampOut = 0, noiseOut = 0;

    // Starts a note. seeds holds x1..x7 of the note counter's xorshift sequence.
    void start (const VoiceParams& p, int midiNote, int midiVelocity, const uint32_t (&seeds)[kSeedCount]) noexcept;

    // Adds count samples into the buses at the internal rate; may end the voice early.
    void render (const VoiceParams& p, const int32_t* pitchTable, int32_t* left, int32_t* right, int count) noexcept;

    // A rendering call in parts, for renderers that take several voices chunk by
    // chunk: the set-up, the sources of each chunk, and the end of the call
    // (the voice ends, or it ages by count samples).
    VoiceCall beginCall (const VoiceParams& p) noexcept;
    // Runs the sources and envelopes for up to count samples (at most kVoiceChunk)
    // and returns how many reach the shaping stages; stops early when the voice
    // ends (call.ended), and sets fadedOut when the last of them ends the fade.
    // Without lanes it leaves the filtered voice sums in sums and the fade gains
    // in fades; with lanes it leaves the filter inputs and the coefficients in
    // lane `lane` of lanes, for the filters and shaping to run there.
    template <bool kLanes>
    int renderSources (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call, int count, int64_t* sums,
                       int32_t* fades, LaneSources* lanes, int lane, bool& fadedOut) noexcept;
    // The sources of a whole chunk in lanes, from envelopes worked out
    // beforehand (for a voice in its plain decay with nothing due in the
    // chunk; the flags tell which of them move, as at the chunk's start).
    void renderSourcesFromEnvelopes (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call, int count,
                                     const SourceEnvelopes& e, bool bendMoves, bool sideMoves, LaneSources& lanes,
                                     int lane) noexcept;
    void endCall (const VoiceCall& call, int count) noexcept;

    // Current envelope values for the editor, Q30.
    int32_t bendEnvelope() const noexcept;
    int32_t sweepEnvelope() const noexcept;
    int32_t filterEnvelope() const noexcept;
    int32_t clickEnvelope() const noexcept;

    // The sample-by-sample steps of the repeats and envelopes (the envelope
    // pass runs the long stages in loops of its own).
    void stepMultiHit (const VoiceParams& p) noexcept;
    int32_t stepAmpEnvelope (const VoiceParams& p) noexcept;
    int32_t stepNoiseEnvelope (const VoiceParams& p) noexcept;

    // Shaping stages after the sources; each takes and returns the voice sum.
    int64_t drive (const VoiceParams& p, int64_t sum) const noexcept;
    static int64_t reduceBits (const VoiceParams& p, int64_t sum) noexcept;
    int64_t reduceRate (const VoiceParams& p, int64_t sum) noexcept;
    // The shaping stages over count sums in place, one stage at a time
    // (shapeChunk in VoiceShapeChunk.inl, as the lanes run them).
    void shapeChunk (const VoiceParams& p, int64_t* sums, int count) noexcept;

private:
    // The envelopes, repeats, fade and end test of samples from..from+count-1
    // into e; returns how many samples run (the segment ends before a repeat
    // strikes, so that each sample's random draws keep their order).
    template <bool kBendMoves, bool kSideMoves>
    int stepEnvelopes (const VoiceParams& p, const VoiceCall& call, int from, int count, SourceEnvelopes& e,
                       bool& ended, bool& fadedOut) noexcept;
    // The sound of samples from..to-1 from the envelopes in e, in passes: the
    // tone, then the noise and the click, then the voice filter.
    template <bool kLanes, bool kBendMoves, bool kSideMoves>
    void renderSignal (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call, const SourceEnvelopes& e,
                       int from, int to, bool lastFadedOut, SourceSignals& signal, int64_t* sums, int32_t* fades,
                       LaneSources* lanes, int lane) noexcept;
    template <int kWave, bool kBendMoves, bool kLayers>
    void renderTone (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                     SourceSignals& out) noexcept;
    template <bool kLanes, bool kSideMoves>
    void renderNoiseAndClick (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call,
                              const SourceEnvelopes& e, int from, int to, SourceSignals& out, LaneSources* lanes,
                              int lane) noexcept;
    template <bool kSideMoves>
    void renderVoiceFilter (const VoiceParams& p, const int32_t* pitchTable, VoiceCall& call, const SourceEnvelopes& e,
                            int from, int to, int32_t countdown, const SourceSignals& signal, int64_t* sums) noexcept;
    // Multi-hit interval: the spacing varied by a random r in -16384..16383 and the spread.
    static int32_t hitInterval (const VoiceParams& p, uint32_t random) noexcept;
    void restartForRepeat (const VoiceParams& p) noexcept;
    int32_t ampRelease (const VoiceParams& p) noexcept;
    int runAmpEnvelope (const VoiceParams& p, int32_t* out, int from, int to) noexcept;
    int runNoiseEnvelope (const VoiceParams& p, int32_t* out, int from, int to) noexcept;
    int runBothDecays (const VoiceParams& p, SourceEnvelopes& e, int from, int to, int& ampFinished,
                       int& noiseFinished) noexcept;
    int32_t ampDecayMix (const VoiceParams& p) const noexcept;
    int64_t noiseSample (const VoiceParams& p, const SharedTables& tables, int32_t noiseKey, int64_t raw) noexcept;
    // Both renew the coefficients for the pitch now; false where they stay as they were.
    bool updateNoiseFilterCoefs (const VoiceParams& p, const int32_t* pitchTable, int32_t noiseKey, int32_t sweepNow,
                                 FilterCoefCache& cache) noexcept;
    bool updateVoiceFilterCoefs (const VoiceParams& p, const int32_t* pitchTable, int32_t filterKey,
                                 int32_t filterEnvNow, FilterCoefCache& cache) noexcept;
    int64_t clickSample (const VoiceParams& p, const SharedTables& tables, int32_t clickEnvNow) noexcept;
};
} // namespace kavorex
