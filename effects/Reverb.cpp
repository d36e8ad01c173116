#include "Reverb.h"

#include "../dsp/Tables.h"

#include <algorithm>
#include <type_traits>

namespace
{
int64_t trunc64 (double x) noexcept
{
    return truncToInt64 (x);
}
} // namespace

void Reverb::prepare (double rate)
{
    sampleRate = rate;
    sineTable = sharedTables().sine;
    for (auto& line : lines)
        line.allocate (trunc64 (0.16 * rate) + 64);
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.allocate (trunc64 (0.03 * rate) + 8);
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.allocate (trunc64 (0.02 * rate) + 8);
    // The longest tap in range (0.3 s of predelay plus a 2.5 s window) ends 0.1 s
    // short of this, which leaves "Reverse" room to write a whole chunk of input
    // ahead of its taps; runReverse shortens the chunk for any tap beyond.
    predelayMemory.allocate (trunc64 (2.9 * rate) + 16);
    sumTaps = TapSum::fastest();
    samplesSinceClear = ~uint64_t { 0 }; // freshly sized: clear it all
    clearMemory();
    dirty = true;
}

void Reverb::clearMemory() noexcept
{
    // Only what the samples since the last clear can have written: hosts send
    // all-sound-off on all sixteen channels at once, and at 384 kHz zeroing the
    // whole memory sixteen times would take tens of milliseconds.
    const uint64_t advanced = samplesSinceClear;
    for (auto& line : lines)
        line.clearRecent (advanced);
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.clearRecent (advanced);
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.clearRecent (advanced);
    predelayMemory.clearRecent (advanced);
    samplesSinceClear = 0;
    for (int channel = 0; channel < 2; ++channel)
    {
        lowCut[channel].clear();
        highCut[channel].clear();
    }
    std::fill (std::begin (dampingStates), std::end (dampingStates), 0);
    gateGain = 0;
    gateEnvelope = 0;
    gateHoldCounter = 0;
    holdCounter = 0;
    heldSample = 0;
    quietRun = 0;
    memoryIsZero = true;
}

// The network's rings and damping memories as locals for one block.
struct Reverb::NetworkView
{
    RingGroup<1> predelay;
    RingGroup<kLines> lines;
    DiffuserChain diffusers;
    int64_t lineDelay[kLines];
    int64_t lineGain[kLines];
    int32_t damping[kLines];

    explicit NetworkView (Reverb& r) noexcept
        : predelay (r.predelayMemory), lines (r.lines[0]), diffusers (r.inputDiffusers)
    {
        predelay.data[0] = r.predelayMemory.data.data();
        for (int i = 0; i < kLines; ++i)
        {
            lines.data[i] = r.lines[i].data.data();
            lineDelay[i] = r.lineLengths[i];
            lineGain[i] = r.lineGains[i];
            damping[i] = r.dampingStates[i];
        }
    }

    void storeTo (Reverb& r) const noexcept
    {
        r.predelayMemory.counter = predelay.counter;
        for (int i = 0; i < kLines; ++i)
        {
            r.lines[i].counter = lines.counter;
            r.dampingStates[i] = damping[i];
        }
        diffusers.storeCounter (r.inputDiffusers);
    }
};

[[gnu::always_inline]] inline int32_t Reverb::readModulatedLine (const NetworkView& view, int line,
                                                                 uint32_t phase) const noexcept
{
    const int32_t* sine = sineTable;
    const uint32_t index = phase >> 20;
    const int64_t s = sine[index] + ((int64_t { (phase >> 8) & 4095u } * (sine[index + 1] - sine[index])) >> 12);
    const int64_t m = modDepth;
    const int64_t t = (view.lineDelay[line] - 1) * 65536 - m - ((m * s) >> 24); // Q16 samples back
    const uint32_t j = static_cast<uint32_t> ((t >> 16) + 1);
    const int64_t y0 = view.lines.read (line, j);
    const int64_t y1 = view.lines.read (line, j + 1);
    return static_cast<int32_t> (y0 + (((t & 65535) * (y1 - y0)) >> 16));
}

[[gnu::always_inline]] inline void Reverb::network (NetworkView& view, int32_t a, int64_t& wetL, int64_t& wetR,
                                                    bool& quiet) noexcept
{
    view.predelay.write (0, a);
    int32_t x = view.predelay.read (0, predelay);
    view.predelay.advance();
    x = view.diffusers.process (0, 4, x);
    view.diffusers.rings.advance();
    const int64_t o = x >> 1;

    modPhase[0] += modIncrement[0];
    modPhase[1] += modIncrement[1];

    RingGroup<kLines>& lines = view.lines;
    int64_t r[kLines];
    for (int i = 0; i < kLines; ++i)
        r[i] = lines.read (i, static_cast<uint32_t> (view.lineDelay[i]));
    if (modDepth > 0)
    {
        r[1] = readModulatedLine (view, 1, modPhase[0]);
        r[6] = readModulatedLine (view, 6, modPhase[1]);
    }

    // Damp each line, then feed back through the Householder reflection
    // I - (2/8) J: every line gets its own signal minus a quarter of the sum.
    const int64_t damping = dampingCoefficient;
    int64_t fed[kLines];
    int64_t sum = 0;
    for (int i = 0; i < kLines; ++i)
    {
        view.damping[i] += static_cast<int32_t> ((damping * (r[i] - view.damping[i])) >> 15);
        fed[i] = (view.lineGain[i] * view.damping[i]) >> 30;
        sum += fed[i];
    }
    const int64_t g = sum >> 2;
    for (int i = 0; i < kLines; ++i)
    {
        // The input enters with alternating signs so the two outputs decorrelate.
        lines.write (i, clampSample (fed[i] - g + (i % 2 == 0 ? o : -o)));
    }
    lines.advance();

    quiet = a == 0 && withinTailFloor (o);
    for (int i = 0; i < kLines; ++i)
        quiet = quiet && withinTailFloor (r[i]);

    wetL = (r[0] + r[1] - r[2] - r[3] + r[4] + r[5] - r[6] - r[7]) >> 2;
    wetR = (r[0] - r[1] + r[2] - r[3] + r[4] - r[5] + r[6] - r[7]) >> 2;
}

[[gnu::always_inline]] inline int64_t Reverb::gateFactor (int32_t a) noexcept
{
    const int32_t magnitude = a < 0 ? -a : a;
    if (magnitude > gateEnvelope)
        gateEnvelope = magnitude;
    else
        gateEnvelope -= gateEnvelope >> 10;

    const auto rise = [this] { gateGain = std::min (gateGain + gateAttackStep, 32768); };
    const auto fall = [this] { gateGain = std::max (gateGain - gateReleaseStep, 0); };

    if (gateEnvelope > kGateThreshold)
    {
        if (gateHoldCounter == 0)
            gateRamp = 0; // a new hit builds the gated sound up again
        gateHoldCounter = gateHoldLength;
    }
    if (gateHoldCounter > 0)
    {
        --gateHoldCounter;
        rise();
    }
    else
        fall();

    gateRamp = std::min (gateRamp + 1, 2 * gateHoldLength);
    const int64_t shape =
        std::min<int64_t> (int64_t { gateRamp } * 21299 / std::max (1, gateHoldLength), 21299) + 11469; // 0.35 .. 1.0
    return 2 * ((int64_t { gateGain } * shape) >> 15);
}

void Reverb::process (int32_t* left, int32_t* right, int count) noexcept
{
    if (! stored.on)
    {
        // The dry level applies even with the reverb switched off.
        if (dryGain != 32768)
            for (int i = 0; i < count; ++i)
            {
                left[i] = static_cast<int32_t> ((int64_t { left[i] } * dryGain) >> 15);
                right[i] = static_cast<int32_t> ((int64_t { right[i] } * dryGain) >> 15);
            }
        return;
    }

    while (count > 0)
    {
        // Every ring advances once per sample at most.
        samplesSinceClear += static_cast<uint64_t> (count);
        if (memoryIsZero)
        {
            // Silence into a silent reverb is silence out (the block stays as it is).
            bool silentInput = true;
            for (int i = 0; i < count; ++i)
                silentInput = silentInput && (left[i] | right[i]) == 0;
            if (silentInput)
            {
                turnThroughSilence (count);
                return;
            }
            memoryIsZero = false;
        }
        int done = 0;
        if (stored.type == Reverse)
            done = runReverse (left, right, count);
        else if (stored.type == Gated)
            done = run<true> (left, right, count);
        else
            done = run<false> (left, right, count);
        if (! tailHasEnded())
            return;
        // The tail has ended: what is left of the block starts from silence.
        clearMemory();
        ++endedTails;
        left += done;
        right += done;
        count -= done;
    }
}

template <bool IsGated>
int Reverb::run (int32_t* left, int32_t* right, int count) noexcept
{
    NetworkView view (*this);
    OutputStage output (*this);
    int done = count;
    for (int i = 0; i < count; ++i)
    {
        const int32_t a = colouredInput (left[i], right[i]);
        int64_t wetL, wetR;
        bool quiet;
        network (view, a, wetL, wetR, quiet);
        if constexpr (IsGated)
        {
            const int64_t factor = gateFactor (a);
            wetL = clampSample ((wetL * factor) >> 15);
            wetR = clampSample ((wetR * factor) >> 15);
        }
        output.mix (left[i], right[i], wetL, wetR);
        if (tailEndsAfter (quiet))
        {
            done = i + 1;
            break;
        }
    }
    view.storeTo (*this);
    output.storeTo (*this);
    return done;
}
