// The shaping stages after the sources (drive, bit and rate reduction, the
// engine mode), written once over the value type V: int64_t for the scalar
// voice, a vector of 64-bit lanes (one voice each) for the lanes. No include
// guard: VoiceShaping.h includes this for the scalar voice, and each
// instruction set's source includes it again inside its own namespace and
// target, after the kernels (../dsp/SampleKernels.inl) and their vocabulary.

// The shaping stages' memories of one voice, or of a group's voices.
template <typename V>
struct ShapingMemory
{
    V ratePhase; // an unsigned 32-bit phase
    V rateHold, vintageLow, lofiCount, lofiHold;
};

// What the scalar voice passes for filled: every sample is, so no memory
// needs a select.
struct EverySampleFilled
{};
[[gnu::always_inline]] constexpr bool operator<(int, EverySampleFilled) noexcept
{
    return true;
}

// The stages over count sums in place, each stage over the whole chunk: each
// reads only its input and its own memory, so running them one after another
// gives the same result as running them sample by sample, and their settings
// are fixed for the chunk. The memories move only on the first filled samples
// (a lane's voice may end before the chunk does; the scalar voice fills all).
template <typename V, typename Filled>
[[gnu::always_inline]] inline void shapeChunk (const VoiceParams& p, ShapingMemory<V>& memory, Filled filled, int count,
                                               V* sums) noexcept
{
    ShapingMemory<V> m = memory; // in registers: the stores to sums could otherwise alias it
    if (p.driveOn)
    {
        const V gain = V {} + p.driveGain;
        for (int i = 0; i < count; ++i)
            sums[i] = driven (sums[i], gain);
    }
    if (p.bitShift > 0)
    {
        const int64_t mask = reducedBitsMask (p.bitShift);
        for (int i = 0; i < count; ++i)
            sums[i] = withBitsReduced (sums[i], mask);
    }
    if (p.rateIncrement != 0)
    {
        const V increment = V {} + p.rateIncrement;
        for (int i = 0; i < count; ++i)
        {
            const auto live = i < filled;
            const RateHold<V> next = rateReductionStep (m.ratePhase, m.rateHold, sums[i], increment);
            m.ratePhase = live ? next.phase : m.ratePhase;
            m.rateHold = live ? next.held : m.rateHold;
            sums[i] = next.held;
        }
    }
    if (p.engineMode == kModeVintage)
    {
        // 12 fractional bits, then a gentle one-pole low-pass like an old converter.
        const V coefficient = V {} + p.modeSmoothCoef;
        for (int i = 0; i < count; ++i)
        {
            const V next = vintageLowPass (sums[i], m.vintageLow, coefficient);
            m.vintageLow = i < filled ? next : m.vintageLow;
            sums[i] = next;
        }
    }
    else if (p.engineMode == kModeLoFi)
    {
        // 8 fractional bits held at about 22 kHz; the hold survives into the slot's next note.
        const V holdSamples = V {} + p.modeHoldSamples;
        for (int i = 0; i < count; ++i)
        {
            const auto live = i < filled;
            const LoFiHold<V> next = loFiHoldStep (m.lofiCount, m.lofiHold, sums[i], holdSamples);
            m.lofiCount = live ? next.samplesLeft : m.lofiCount;
            m.lofiHold = live ? next.held : m.lofiHold;
            sums[i] = next.held;
        }
    }
    memory = m;
}
