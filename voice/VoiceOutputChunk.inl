// The voice's last stages, from its shaped sums to its additions to the
// buses: the DC blocker, the gain, the fade and the pan (and the drive, where
// it is the only shaping stage), written once over the value type V as
// shapeChunk is (VoiceShapeChunk.inl): int64_t for the scalar voice, a vector
// of 64-bit lanes for the lanes, each with its own gather and scatter. No
// include guard: included wherever VoiceShapeChunk.inl is.

// The DC blocker's memories of one voice, or of a group's voices.
template <typename V>
struct OutputMemory
{
    V dcIn, dcOut;
};

// count shaped sums through the DC blocker, the voice's gain, its fade and the
// pan. The memories move only on the filled samples (a lane's voice may end
// before the chunk does; the scalar voice passes EverySampleFilled), and only
// the added ones reach the buses (the sample that ends a fade does not).
// peak (i, out) sees each output before its fade, fade (i, out) fades it, and
// add (i, toLeft, toRight) takes the additions to the buses (0 where a sample
// is not added). drives: the drive runs here, as the only shaping stage;
// fades: the voice fades; centred: the pan is centred, so that one product
// serves both buses. Each is a bool, or a compile-time constant
// (std::bool_constant) that compiles the case as a loop of its own.
template <typename V, typename Filled, typename Added, typename Drives, typename Fades, typename Centred, typename Peak,
          typename Fade, typename Add>
[[gnu::always_inline]] inline void outputChunk (const VoiceParams& p, OutputMemory<V>& memory, V voiceGain,
                                                Filled filled, Added added, Drives drives, Fades fades, Centred centred,
                                                int count, const V* sums, Peak&& peak, Fade&& fade, Add&& add) noexcept
{
    // The memories and settings in locals, kept in registers: the stores of
    // the loop could otherwise alias them.
    V dcIn = memory.dcIn, dcOut = memory.dcOut;
    const V panLeft = V {} + p.panLeft, panRight = V {} + p.panRight, driveGain = V {} + p.driveGain;
    for (int i = 0; i < count; ++i)
    {
        const auto live = i < filled;
        const V sum = drives ? driven (sums[i], driveGain) : sums[i];
        const V y = dcBlocked (sum, dcIn, dcOut);
        dcIn = live ? sum : dcIn;
        dcOut = live ? y : dcOut;
        V out = atGainQ15 (y, voiceGain);
        peak (i, out);
        if (fades)
            out = fade (i, out);
        const auto isAdded = i < added;
        const V toLeft = isAdded ? atGainQ15 (out, panLeft) : V {};
        add (i, toLeft, centred ? toLeft : (isAdded ? atGainQ15 (out, panRight) : V {}));
    }
    memory = { dcIn, dcOut };
}
