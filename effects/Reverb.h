#pragma once

#include "DelayRing.h"
#include "RingGroup.h"
#include "TapSum.h"
#include "../dsp/StateVariableFilter.h"

#include <cstdint>

namespace kavorex
{
// Stereo reverb with seven types. Six share one network: mono input, predelay,
// four allpass diffusers and an 8-line feedback delay network (Householder
// matrix, damped lines, two slowly modulated lines); "Gated" adds a gate on the
// network output. "Reverse" replaces the network by 48 rising echoes read from
// the predelay memory. A low cut, a high cut and the wet/dry mix follow.
class Reverb
{
public:
    enum Type : int
    {
        Hall = 0,
        Plate,
        Room,
        Chamber,
        Gated,
        Reverse,
        Ambience
    };

    static constexpr int kLines = 8;
    static constexpr int kTaps = 48;
    static constexpr int kReverseChunk = 64;         // samples whose taps "Reverse" sums in one pass
    static constexpr int32_t kGateThreshold = 67108; // about -48 dB
    // A tail ends once, with the input exactly silent, every value that carries
    // it (the network's line reads and input, or the "Reverse" diffusers'
    // outputs) has stayed within this many steps of zero (-102 dBFS) for as
    // long as the memories reach: its integer feedback would only circle there.
    static constexpr int64_t kTailFloor = 128;

    struct Settings
    {
        bool on = false;
        int type = Hall;
        float predelay = 0.0f;    // ms
        float size = 50.0f;       // %
        float decay = 1.5f;       // s
        float diffusion = 70.0f;  // %
        float hiDamp = 40.0f;     // %
        float lowCut = 80.0f;     // Hz
        float highCut = 10000.0f; // Hz
        float color = 0.0f;       // %
        float amount = 20.0f;     // %
        float dry = 100.0f;       // %

        // Everything but the type.
        bool sameLevels (const Settings& o) const noexcept
        {
            return on == o.on && predelay == o.predelay && size == o.size && decay == o.decay
                   && diffusion == o.diffusion && hiDamp == o.hiDamp && lowCut == o.lowCut && highCut == o.highCut
                   && color == o.color && amount == o.amount && dry == o.dry;
        }
    };

    // Sizes every ring for the rate (allocates), zeroes all memory and forces the
    // next configuring.
    void prepare (double sampleRate);

    // Takes the current settings; recomputes only after a change, and a type
    // change stops the old tail by clearing the network.
    void configure (const Settings& settings) noexcept;

    // The tail ends as all-sound-off ends it (clearMemory), right after the
    // sample that completes the quiet window, so that the idle skip takes over.
    void process (int32_t* left, int32_t* right, int count) noexcept;

    // The reverb fed by a send: the network takes send (which it overwrites),
    // and the block keeps its own samples at the dry level with the wet part
    // added, each rounded as the mix rounds it: the dry part to
    // (x * dry) >> 15, the wet part as process gives it with the dry level at 0.
    // A silent send therefore leaves exactly the dry part. Switched off, only
    // the dry level applies, as in process.
    void processSend (int32_t* left, int32_t* right, int32_t* sendLeft, int32_t* sendRight, int count) noexcept;

    // All-sound-off: zeroes every ring and signal state; counters, modulation
    // phases and coefficients stay. Costs only as much as the samples processed
    // since the last call.
    void clearMemory() noexcept;

    // Starts the parts that run on by themselves through silence (the rings'
    // positions, the modulation phases, the colour's hold and the gate's ramp)
    // again as a freshly prepared reverb has them, so that what follows does not
    // depend on how long it idled. Only while the memory is all zero: under a
    // ringing tail a jump of the modulation would click.
    void restartRunningState() noexcept;

    // Whether a silent block would come out silent and only turn the rings: the
    // reverb is off, or nothing but silence has entered since its memory was last
    // cleared. passSilence then stands for process on a silent block.
    bool restsOnSilence() const noexcept { return ! stored.on || memoryIsZero; }
    void passSilence (int count) noexcept;

    // Read-only views for tests and displays.
    int type() const noexcept { return stored.type; }
    int lineLength (int line) const noexcept { return lineLengths[line]; }
    int32_t lineGain (int line) const noexcept { return lineGains[line]; }
    int predelaySamples() const noexcept { return static_cast<int> (predelay); }
    int holdLength() const noexcept { return gateHoldLength; }
    uint32_t tap (int channel, int i) const noexcept { return taps[channel][i]; }
    int32_t tapGain (int i) const noexcept { return tapGains[i]; }
    uint64_t tailsEnded() const noexcept { return endedTails; }
    // Lets tails circle on forever when off (to prove that ending them changes
    // nothing before they end).
    void setTailEnding (bool enabled) noexcept { tailEndingDisabled = ! enabled; }

private:
    void computeCoefficients() noexcept;
    void clearNetwork() noexcept;

    // The network's rings and per-sample state held in locals for a call, and
    // one block of samples' values through it.
    struct NetworkView;
    struct NetworkBlock;

    int64_t modulatedDelay (const NetworkView& view, int line, uint32_t phase) const noexcept;
    int networkBlockLength (const NetworkView& view, int maxLength, NetworkBlock& block) const noexcept;
    void runNetworkInput (NetworkView& view, const int32_t* left, const int32_t* right, NetworkBlock& block) noexcept;
    void runNetworkLines (NetworkView& view, NetworkBlock& block) noexcept;
    int64_t gateFactor (int32_t a) noexcept;

    // These return how many samples they processed: count, or fewer when the
    // tail ended after the last of them (tailHasEnded tells). runNetwork runs
    // the network (gated or not) through run, or through runWidest (the same
    // text compiled for AVX2) above the scalar SIMD level.
    template <bool IsGated>
    int runSamples (int32_t* left, int32_t* right, int count) noexcept;
    template <bool IsGated>
    int run (int32_t* left, int32_t* right, int count) noexcept;
    template <bool IsGated>
    int runWidest (int32_t* left, int32_t* right, int count) noexcept;
    int runNetwork (bool gated, int32_t* left, int32_t* right, int count) noexcept;
    int runReverse (int32_t* left, int32_t* right, int count) noexcept;
    // Counts a sample towards the end of the tail; true when it completes the window.
    bool tailEndsAfter (bool quietSample) noexcept
    {
        quietRun = quietSample ? quietRun + 1 : 0;
        return tailHasEnded();
    }
    bool tailHasEnded() const noexcept { return quietRun >= tailWindow && ! tailEndingDisabled; }
    static bool withinTailFloor (int64_t x) noexcept { return x >= -kTailFloor && x <= kTailFloor; }
    // What count silent samples do to a reverb whose memory is all zero.
    void turnThroughSilence (int count) noexcept;

    // The mono input after the colour (sample-rate reduction, then bit dropping).
    int32_t colouredInput (int32_t left, int32_t right) noexcept
    {
        int32_t a = clampSample ((int64_t { left } + right) >> 1);
        if (holdFactor > 1)
        {
            if (holdCounter <= 0)
            {
                holdCounter = holdFactor;
                heldSample = a;
            }
            a = heldSample;
            --holdCounter;
        }
        if (bitDrop > 0)
            a &= ~((int32_t { 1 } << bitDrop) - 1);
        return a;
    }

    // The tone filters and the wet/dry mix, the filters held in locals for a block.
    struct OutputStage
    {
        StateVariableFilter lowCutL, lowCutR, highCutL, highCutR;
        int64_t dry, wet;

        explicit OutputStage (const Reverb& r) noexcept
            : lowCutL (r.lowCut[0]), lowCutR (r.lowCut[1]), highCutL (r.highCut[0]), highCutR (r.highCut[1]),
              dry (r.dryGain), wet (r.wetGain)
        {}

        void mix (int32_t& left, int32_t& right, int64_t wetL, int64_t wetR) noexcept
        {
            wetL = highCutL.step (lowCutL.step (wetL).high).low;
            wetR = highCutR.step (lowCutR.step (wetR).high).low;
            left = clampSample ((int64_t { left } * dry + wetL * wet) >> 15);
            right = clampSample ((int64_t { right } * dry + wetR * wet) >> 15);
        }

        void storeTo (Reverb& r) const noexcept
        {
            r.lowCut[0] = lowCutL;
            r.lowCut[1] = lowCutR;
            r.highCut[0] = highCutL;
            r.highCut[1] = highCutR;
        }
    };

    double sampleRate = 44100.0;
    Settings stored;
    bool dirty = true;

    DelayRing lines[kLines];
    int32_t lineLengths[kLines] {};
    int32_t lineGains[kLines] {}; // Q30
    int32_t dampingStates[kLines] {};
    int32_t dampingCoefficient = 0; // Q15

    AllpassDiffuser inputDiffusers[4];
    AllpassDiffuser outputDiffusers[4]; // left, left, right, right

    DelayRing predelayMemory;
    uint64_t samplesSinceClear = 0; // how far the rings can have advanced since clearMemory
    bool memoryIsZero = true;       // every ring and signal state zero: cleared, and only silence in since
    int64_t tailWindow = 1;         // samples of quiet that end a tail
    int64_t quietRun = 0;           // quiet samples in a row so far
    uint64_t endedTails = 0;
    bool tailEndingDisabled = false;
    uint32_t predelay = 0;
    uint32_t taps[2][kTaps] {};
    int32_t tapGains[kTaps] {};
    uint32_t longestTap = 0;

    StateVariableFilter lowCut[2], highCut[2];
    int32_t wetGain = 0, dryGain = 32768; // Q15

    const int32_t* sineTable = nullptr; // the shared table, looked up once in prepare
    uint32_t modPhase[2] {}, modIncrement[2] {};
    int32_t modDepth = 0; // Q16 samples

    int holdFactor = 1, holdCounter = 0;
    int32_t heldSample = 0;
    int bitDrop = 0;

    int32_t gateEnvelope = 0;
    int gateHoldLength = 0, gateHoldCounter = 0, gateRamp = 0;
    int32_t gateGain = 0, gateAttackStep = 0, gateReleaseStep = 0; // Q15
};
} // namespace kavorex
