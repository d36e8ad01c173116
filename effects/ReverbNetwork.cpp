#include "Reverb.h"

#include "../dsp/CpuFeatures.h"
#include "../dsp/SimdLevel.h"

#include <algorithm>

namespace kavorex
{
// The feedback network runs in blocks of samples. Within a block no line is
// read at a position the same block writes (the block is never longer than a
// read's distance behind the write position), so each stage can run over the
// whole block before the next: the input chain, every line's reads as one
// stretch of its ring, the damping, the feedback sums and the writes, as
// loops over the samples of the block that the compiler can run several
// samples to an instruction. Each sample's arithmetic is that of one step of
// the network, in the same order for every value it carries.

namespace
{
// Whether |x| is beyond the tail floor: withinTailFloor's test negated, in one
// unsigned 32-bit comparison so that the loops over a block run as vectors.
[[gnu::always_inline]] inline bool outsideTailFloor (int32_t x) noexcept
{
    return static_cast<uint32_t> (x + static_cast<int32_t> (Reverb::kTailFloor))
           > 2u * static_cast<uint32_t> (Reverb::kTailFloor);
}
} // namespace

// The network's rings and damping memories as locals for one call.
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

// One block's values, stage by stage.
struct Reverb::NetworkBlock
{
    static constexpr int kMaxLength = 64;

    int length = 0;
    int32_t input[kMaxLength];             // the coloured mono input
    int32_t networkIn[kMaxLength];         // the diffused input, halved, as it enters the lines
    int64_t modulatedDelay[2][kMaxLength]; // Q16 samples back, lines 1 and 6
    int32_t reads[kLines][kMaxLength];     // each line's output
    int32_t fed[kLines][kMaxLength];       // damped and scaled, then what is written back
    int32_t feedbackSum[kMaxLength];       // the sum of the fed values
    int32_t wetL[kMaxLength], wetR[kMaxLength];
    int32_t loud[kMaxLength]; // non-zero where the sample keeps the tail going
};

// Where a modulated line is read, in Q16 samples back from the write position.
[[gnu::always_inline]] inline int64_t Reverb::modulatedDelay (const NetworkView& view, int line,
                                                              uint32_t phase) const noexcept
{
    const int32_t* sine = sineTable;
    const uint32_t index = phase >> 20;
    const int64_t s = sine[index] + ((int64_t { (phase >> 8) & 4095u } * (sine[index + 1] - sine[index])) >> 12);
    const int64_t m = modDepth;
    return (view.lineDelay[line] - 1) * 65536 - m - ((m * s) >> 24);
}

// How many samples (up to maxLength) the next block can take, with the
// modulated lines' delays for them. A read at sample k of the block that lies
// j samples behind the write position sees the block's own write of sample
// k - j when 0 < j <= k; the interpolation also reads j + 1, which makes j = 0
// count as well. The block ends before the first such sample.
[[gnu::always_inline]] inline int Reverb::networkBlockLength (const NetworkView& view, int maxLength,
                                                              NetworkBlock& block) const noexcept
{
    // One sample at least: a block of one is the plain sample-by-sample step.
    int length = maxLength;
    for (int i = 0; i < kLines; ++i)
        if (modDepth == 0 || (i != 1 && i != 6))
            length = static_cast<int> (std::clamp<int64_t> (view.lineDelay[i], 1, length));
    if (modDepth > 0)
    {
        uint32_t phase[2] = { modPhase[0], modPhase[1] };
        for (int k = 0; k < length; ++k)
            for (int m = 0; m < 2; ++m)
            {
                phase[m] += modIncrement[m];
                const int64_t t = modulatedDelay (view, m == 0 ? 1 : 6, phase[m]);
                block.modulatedDelay[m][k] = t;
                const int64_t j = (t >> 16) + 1;
                if (k > 0 && j >= 0 && j <= k)
                    length = k;
            }
    }
    block.length = length;
    return length;
}

// The input chain over the block: colour, predelay, diffusers.
[[gnu::always_inline]] inline void Reverb::runNetworkInput (NetworkView& view, const int32_t* left,
                                                            const int32_t* right, NetworkBlock& block) noexcept
{
    const int n = block.length;
    for (int k = 0; k < n; ++k)
    {
        const int32_t a = colouredInput (left[k], right[k]);
        view.predelay.write (0, a);
        block.networkIn[k] = view.predelay.read (0, predelay);
        view.predelay.advance();
        block.input[k] = a;
    }
    view.diffusers.processBlock (block.networkIn, n);
    for (int k = 0; k < n; ++k)
        block.networkIn[k] >>= 1;
}

// The lines over the block.
[[gnu::always_inline]] inline void Reverb::runNetworkLines (NetworkView& view, NetworkBlock& block) noexcept
{
    const int n = block.length;
    RingGroup<kLines>& lines = view.lines;
    const uint32_t first = lines.counter, mask = lines.mask;

    // Every line's reads for the block, made before any of its writes.
    for (int i = 0; i < kLines; ++i)
    {
        const int32_t* ring = lines.data[i];
        int32_t* reads = block.reads[i];
        if (modDepth > 0 && (i == 1 || i == 6))
        {
            const int64_t* delays = block.modulatedDelay[i == 1 ? 0 : 1];
            for (int k = 0; k < n; ++k)
            {
                const int64_t t = delays[k];
                const uint32_t back = static_cast<uint32_t> ((t >> 16) + 1);
                const int64_t y0 = ring[(first + static_cast<uint32_t> (k) - back) & mask];
                const int64_t y1 = ring[(first + static_cast<uint32_t> (k) - back - 1) & mask];
                reads[k] = static_cast<int32_t> (y0 + (((t & 65535) * (y1 - y0)) >> 16));
            }
        }
        else
            lines.readRun (i, first - static_cast<uint32_t> (view.lineDelay[i]), reads, n);
    }
    modPhase[0] += static_cast<uint32_t> (n) * modIncrement[0];
    modPhase[1] += static_cast<uint32_t> (n) * modIncrement[1];

    // Damp each line (the one recursion, sample by sample), then scale it.
    const int64_t coefficient = dampingCoefficient;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < kLines; ++i)
        {
            view.damping[i] += static_cast<int32_t> ((coefficient * (block.reads[i][k] - view.damping[i])) >> 15);
            block.fed[i][k] = static_cast<int32_t> ((view.lineGain[i] * view.damping[i]) >> 30);
        }

    // Feed back through the Householder reflection I - (2/8) J: every line
    // gets its own signal minus a quarter of the sum, and the input with
    // alternating signs so the two outputs decorrelate. The reads are within
    // the sample range (written clamped, or interpolated between two such),
    // and so are the damping memories (each moves towards its read by at most
    // the whole distance) and the fed values (line gains are below 1): the sum
    // fits 31 bits and each line's input 30.
    for (int k = 0; k < n; ++k)
        block.feedbackSum[k] = block.fed[0][k];
    for (int i = 1; i < kLines; ++i)
        for (int k = 0; k < n; ++k)
            block.feedbackSum[k] += block.fed[i][k];
    for (int i = 0; i < kLines; ++i)
        for (int k = 0; k < n; ++k)
        {
            const int32_t o = i % 2 == 0 ? block.networkIn[k] : -block.networkIn[k];
            block.fed[i][k] =
                std::clamp (block.fed[i][k] - (block.feedbackSum[k] >> 2) + o, -kSampleLimit, kSampleLimit);
        }
    for (int i = 0; i < kLines; ++i)
        lines.writeRun (i, first, block.fed[i], n);
    lines.counter = first + static_cast<uint32_t> (n);

    // The tail goes on while the input or any line read is beyond its floor.
    for (int k = 0; k < n; ++k)
        block.loud[k] = (block.input[k] != 0) | outsideTailFloor (block.networkIn[k]);
    for (int i = 0; i < kLines; ++i)
        for (int k = 0; k < n; ++k)
            block.loud[k] |= outsideTailFloor (block.reads[i][k]);

    const auto& r = block.reads;
    for (int k = 0; k < n; ++k)
    {
        block.wetL[k] = (r[0][k] + r[1][k] - r[2][k] - r[3][k] + r[4][k] + r[5][k] - r[6][k] - r[7][k]) >> 2;
        block.wetR[k] = (r[0][k] - r[1][k] + r[2][k] - r[3][k] + r[4][k] - r[5][k] + r[6][k] - r[7][k]) >> 2;
    }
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

template <bool IsGated>
[[gnu::always_inline]] inline int Reverb::runSamples (int32_t* left, int32_t* right, int count) noexcept
{
    NetworkView view (*this);
    OutputStage output (*this);
    NetworkBlock block;
    for (int done = 0; done < count; done += block.length)
    {
        const int n = networkBlockLength (view, std::min (NetworkBlock::kMaxLength, count - done), block);
        runNetworkInput (view, left + done, right + done, block);
        runNetworkLines (view, block);
        for (int k = 0; k < n; ++k)
        {
            int64_t wetL = block.wetL[k], wetR = block.wetR[k];
            if constexpr (IsGated)
            {
                const int64_t factor = gateFactor (block.input[k]);
                wetL = clampSample ((wetL * factor) >> 15);
                wetR = clampSample ((wetR * factor) >> 15);
            }
            output.mix (left[done + k], right[done + k], wetL, wetR);
            if (tailEndsAfter (block.loud[k] == 0))
            {
                // The samples after this one start again from silence: only the
                // modulation's phase goes on from here (every memory the block
                // went on to fill is cleared as the tail ends).
                const auto unused = static_cast<uint32_t> (n - k - 1);
                modPhase[0] -= unused * modIncrement[0];
                modPhase[1] -= unused * modIncrement[1];
                view.storeTo (*this);
                output.storeTo (*this);
                return done + k + 1;
            }
        }
    }
    view.storeTo (*this);
    output.storeTo (*this);
    return count;
}

template <bool IsGated>
int Reverb::run (int32_t* left, int32_t* right, int count) noexcept
{
    return runSamples<IsGated> (left, right, count);
}

// The same network compiled for AVX2: the loops over a block (the diffusers'
// runs, the feedback sums, the tail test, the wet sums) take eight samples to
// an instruction instead of four.
template <bool IsGated>
KAVOREX_AVX2_FUNCTION int Reverb::runWidest (int32_t* left, int32_t* right, int count) noexcept
{
    return runSamples<IsGated> (left, right, count);
}

int Reverb::runNetwork (bool gated, int32_t* left, int32_t* right, int count) noexcept
{
    if (runsAvx2Versions (simdLevel()))
        return gated ? runWidest<true> (left, right, count) : runWidest<false> (left, right, count);
    return gated ? run<true> (left, right, count) : run<false> (left, right, count);
}
} // namespace kavorex
