// The tone oscillator's six waves without their edge corrections, written
// once over the tone's value types T (scalarWaves::Types in Oscillator.h, a
// block of samples in VoiceToneBlocks.inl): T::Phase (unsigned 32-bit phases),
// T::Sample (signed 32-bit samples), T::Wide and T::WidePhase (their 64-bit
// forms). Comparisons give a bool or a mask that select() takes.
//
// No include guard: each includer declares first, for its types, as<To>
// (conversions that truncate as the scalar casts do), select, sineOf,
// nearEdge, eitherOf, multiplyNarrow, multiplyUnsigned32 and softSaturate.
//
// A saw or a pulse near one of its hard edges needs the band-limiting
// correction (a division, the scalar code's alone): plainWave marks those
// phases in nearEdges (a superset is harmless), and there the scalar code
// gives the corrected wave (waveWithEdges in Oscillator.h).

template <int kWave, typename T, typename Mask>
[[gnu::always_inline]] inline typename T::Sample plainWave (const VoiceParams& p, const int32_t* sineTable,
                                                            typename T::Phase x, typename T::Phase inc,
                                                            Mask& nearEdges) noexcept
{
    using Phase = typename T::Phase;
    using Sample = typename T::Sample;
    using Wide = typename T::Wide;
    using WidePhase = typename T::WidePhase;
    if constexpr (kWave == kWaveSine)
    {
        const Sample s = sineOf (sineTable, x);
        if (p.sineFold == 0)
            return s;
        // The sine modulates its own phase: the fold grows with shape.
        const Wide fold = (as<Wide> (s) * int64_t { p.sineFold }) >> 24;
        return sineOf (sineTable, x + as<Phase> (fold));
    }
    else if constexpr (kWave == kWaveTriangle)
    {
        const Phase a = x + (p.triPeak >> 1);
        const Sample rising = as<Sample> (((as<WidePhase> (a) * p.triUpScale) >> 32) * 2) - kUnityQ24;
        const Wide fall = as<Wide> ((as<WidePhase> (a - p.triPeak) * p.triDownScale) >> 32);
        const Sample falling = as<Sample> (((1 << 23) - fall) * 2);
        return select (a < p.triPeak, rising, falling);
    }
    else if constexpr (kWave == kWaveSdsTri)
    {
        const Sample a = as<Sample> (x + 0x40000000u);
        const Wide t = as<Wide> (((a ^ (a >> 31)) >> 6) - kUnityQ24);
        // |t| is at most 2^25 and the gain an int32 setting; with a shape
        // past about 8 % the gain passes 1 and the wave is driven past full
        // scale over part of each cycle.
        return as<Sample> (softSaturate<true> (multiplyNarrow (t, Wide {} + p.sdsGain) >> 24));
    }
    else if constexpr (kWave == kWaveSaw)
    {
        // A saw that falls from +1 to -1 over the cycle; with shape a
        // hard-synced inner saw (1 to 4 times faster) under a ramp that
        // decays over each cycle.
        nearEdges = eitherOf (nearEdges, nearEdge (x, inc));
        if (p.shape == 0)
            return as<Sample> (x - kHalfCycle) >> 7;
        // g is at most 2^26; m lies in 1..2^24 and l within +-2^24.
        const uint64_t g = static_cast<uint64_t> (kUnityQ24) + 3u * static_cast<uint64_t> (p.shape);
        const Phase h = as<Phase> (multiplyUnsigned32 (as<WidePhase> (x), WidePhase {} + g) >> 24);
        const WidePhase hIncWide = multiplyUnsigned32 (as<WidePhase> (inc), WidePhase {} + g) >> 24;
        const Phase hInc = as<Phase> (select (hIncWide > kMaxIncrement, WidePhase {} + kMaxIncrement, hIncWide));
        nearEdges = eitherOf (nearEdges, nearEdge (h, hInc));
        const Wide l = as<Wide> (as<Sample> (h - kHalfCycle) >> 7);
        const Wide m = kUnityQ24 - as<Wide> (x >> 8);
        return as<Sample> (2 * (multiplyNarrow (m, l) >> 24));
    }
    else if constexpr (kWave == kWavePulse)
    {
        nearEdges = eitherOf (nearEdges, eitherOf (nearEdge (x, inc), nearEdge (x - p.pulseWidth, inc)));
        return select (x < p.pulseWidth, Sample {} + kUnityQ24, Sample {} - kUnityQ24);
    }
    else
    {
        // Stepped: the sine quantised to stepCount levels per cycle; negative
        // half-waves land half a step lower than positive ones.
        const Wide s = as<Wide> (sineOf (sineTable, x));
        const int64_t n = p.stepCount / 2;
        const Wide q = (s * n + (1 << 23) - select (s < 0, Wide {} + kUnityQ24, Wide {})) >> 24;
        return as<Sample> (q * (kUnityQ24 / n));
    }
}
