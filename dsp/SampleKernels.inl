// The per-sample kernels the voices run on every path, written once over the
// value type V: a 64-bit integer for the scalar code, a vector of 64-bit
// lanes for the vector paths (one lane per voice, or per sample of a block).
// The vector types' operators act lane by lane with the scalar arithmetic, and
// a comparison gives a mask that ?: selects with, so one text gives the same
// bits on every path by construction.
//
// No include guard: SampleKernels.h includes this for the scalar code, and
// each instruction set's source includes it again inside its own namespace and
// target, after declaring the vocabulary for its vectors (the same names for
// V = int64_t are in SampleKernels.h):
//   multiplyNarrow (a, b)    a * b, both factors within the int32 range
//   multiplyByFactor (x, c)  x * c, any x and a factor c in 0..2^31-1
//   clampToSample (x)        x held within +-kSampleLimit
//   withinUnity (y)          true (all ones) where |y| < kUnityQ24
//   allWithinUnity (y)       whether |y| < kUnityQ24 in every lane
//   allOf (mask)             whether every lane of a mask is set
//   multiplyLow32 (a, b)     a * b, both factors in 0..2^32-1
//   shiftDownNonNegative (x, n)  x >> n for x never negative
//   keepLow32 (s)            a generator state held to its 32 bits
//   signedLow32 (s)          a generator state read as a signed 32-bit value

// One step of the state-variable filter: its low-pass and band outputs and the
// memories after it. The coefficients are never negative and lie below 2^25
// (svfCoefficientsFor: a1 and a3 at most 2^24, a2 at most 2^23, k at most
// 2^25, from a resonance within its range), and the memories are held within
// kSampleLimit (2^27), so the products with a memory have 32-bit factors. The
// input may be anything, so its products take the general form, unless
// kBoundedInput says that it lies within kVoiceFilterInputLimit (a voice's
// own signals, SampleKernels.h), where they have 32-bit factors too.
template <typename V>
struct SvfTaps
{
    V low, band, nextIc1, nextIc2;
};

template <bool kBoundedInput, typename V>
[[gnu::always_inline]] inline V svfInputProduct (V x, V coefficient) noexcept
{
    if constexpr (kBoundedInput)
        return multiplyNarrow (x, coefficient);
    else
        return multiplyByFactor (x, coefficient);
}

template <bool kBoundedInput = false, typename V>
[[gnu::always_inline]] inline SvfTaps<V> svfTaps (V a1, V a2, V a3, V ic1, V ic2, V x) noexcept
{
    const V d = x - ic2;
    const V band = (multiplyNarrow (a1, ic1) + svfInputProduct<kBoundedInput> (d, a2)) >> 24;
    const V low = ic2 + ((multiplyNarrow (a2, ic1) + svfInputProduct<kBoundedInput> (d, a3)) >> 24);
    return { low, band, clampToSample (2 * band - ic1), clampToSample (2 * low - ic2) };
}

// The band output scaled by the damping k: the band-pass output.
template <bool kBoundedInput = false, typename V>
[[gnu::always_inline]] inline V svfScaledBand (V k, V band) noexcept
{
    return svfInputProduct<kBoundedInput> (band, k) >> 24;
}

// The high-pass output: what the low and the scaled band leave of the input.
template <typename V>
[[gnu::always_inline]] inline V svfHighPass (V x, V scaledBand, V low) noexcept
{
    return clampToSample (x - scaledBand - low);
}

// Cubic soft clipper for a Q24 value already scaled by its drive: unity
// small-signal gain for the 2/3-scaled input, reaching exactly full scale at
// +-1.0. The cubic is formed only from in-range values (|y| < 2^24, so every
// product has 32-bit factors); the others go to full scale. kClipsOften: the
// input leaves the range in many blocks (an overdriven wave), where a test for
// the usual case would be mispredicted about as often as not.
template <bool kClipsOften = false, typename V>
[[gnu::always_inline]] inline V softSaturate (V y) noexcept
{
    // The usual case, every value in range, without the selects.
    if (! kClipsOften && allWithinUnity (y))
        return (3 * y - (multiplyNarrow (y, multiplyNarrow (y, y) >> 24) >> 24)) >> 1;
    const auto inRange = withinUnity (y);
    const V yc = inRange ? y : V {};
    const V cubic = (3 * yc - (multiplyNarrow (yc, multiplyNarrow (yc, yc) >> 24) >> 24)) >> 1;
    const V unity = V {} + kUnityQ24;
    return inRange ? cubic : (y > 0 ? unity : -unity);
}

// The drive: the sum at the drive's gain (never negative), soft-clipped.
template <typename V>
[[gnu::always_inline]] inline V driven (V sum, V gain) noexcept
{
    return softSaturate (multiplyByFactor (sum, gain) >> 24);
}

// Vintage mode: 12 fractional bits, then a gentle one-pole low-pass (a Q15
// coefficient, never negative) like an old converter. Returns the new low.
template <typename V>
[[gnu::always_inline]] inline V vintageLowPass (V sum, V low, V coefficient) noexcept
{
    return low + (multiplyByFactor ((sum & ~int64_t { 0xFFF }) - low, coefficient) >> 15);
}

// Bit reduction: the sum with its low bits cleared by a mask (reducedBitsMask).
template <typename V>
[[gnu::always_inline]] inline V withBitsReduced (V sum, int64_t mask) noexcept
{
    return sum & mask;
}

// Rate reduction: a 32-bit phase (in a wider value) moves on by its increment,
// and the held sample takes the sum each time the phase wraps.
template <typename V>
struct RateHold
{
    V phase, held;
};

template <typename V>
[[gnu::always_inline]] inline RateHold<V> rateReductionStep (V phase, V held, V sum, V increment) noexcept
{
    const V after = (phase + increment) & 0xFFFFFFFF;
    return { after, after < phase ? sum : held };
}

// Lo-Fi mode's sample-and-hold: a held sample lasts holdSamples samples, then
// the sum at 8 fractional bits takes its place.
template <typename V>
struct LoFiHold
{
    V samplesLeft, held;
};

template <typename V>
[[gnu::always_inline]] inline LoFiHold<V> loFiHoldStep (V samplesLeft, V held, V sum, V holdSamples) noexcept
{
    const V left = samplesLeft - 1;
    const auto holding = left > 0;
    return { holding ? left : holdSamples, holding ? held : (sum & ~int64_t { 0xFFFF }) };
}

// The DC blocker's output for the sum, from its two memories.
template <typename V>
[[gnu::always_inline]] inline V dcBlocked (V sum, V dcIn, V dcOut) noexcept
{
    return sum - dcIn + (multiplyByFactor (dcOut, V {} + 32745) >> 15);
}

// The running peak of a magnitude, kept within 32 bits.
template <typename V>
[[gnu::always_inline]] inline V peakWith (V peak, V value) noexcept
{
    V magnitude = value < 0 ? -value : value;
    magnitude = magnitude > INT32_MAX ? V {} + INT32_MAX : magnitude;
    return magnitude > peak ? magnitude : peak;
}

// White noise: a generator's next state (the xorshift step every noise
// generator uses, on 32 bits), and the +-1.0 sample a state reads as.
template <typename V>
[[gnu::always_inline]] inline V nextWhiteState (V state) noexcept
{
    V x = keepLow32 (state ^ (state << 13));
    x ^= x >> 17;
    return keepLow32 (x ^ (x << 5));
}

template <typename V>
[[gnu::always_inline]] inline auto white (V state) noexcept
{
    return signedLow32 (state) >> 7;
}

// A signal at a Q24 level and a Q30 envelope, both never negative: how the
// tone, the noise and the click are scaled.
template <typename V>
[[gnu::always_inline]] inline V atLevelAndEnvelope (V signal, V level, V envelope) noexcept
{
    return multiplyByFactor (multiplyByFactor (signal, level) >> 24, envelope) >> 30;
}

// The same where the signal times the level, shifted, stays within the int32
// range, so that both products have 32-bit factors (the envelope lies within
// 2^30): the tone (its level at most 2^24) and the noise (at most 2^25), from
// their bounds in SampleKernels.h.
template <typename V>
[[gnu::always_inline]] inline V atNarrowLevelAndEnvelope (V signal, V level, V envelope) noexcept
{
    return multiplyNarrow (multiplyNarrow (signal, level) >> 24, envelope) >> 30;
}

// A value at a Q15 gain that is never negative (the voice's gain, its fade, the pan).
template <typename V>
[[gnu::always_inline]] inline V atGainQ15 (V x, V gain) noexcept
{
    return multiplyByFactor (x, gain) >> 15;
}

// The envelopes' steps. Their levels and multipliers are Q30 values in
// 0..2^30 and their weights Q15 ones in 0..2^15, all never negative, so every
// product is an unsigned 32 x 32-bit one and every shift may be logical.

// One step of an exponential decay (or of a level squared).
template <typename V>
[[gnu::always_inline]] inline V decayStep (V level, V multiplier) noexcept
{
    return shiftDownNonNegative (multiplyLow32 (level, multiplier), 30);
}

// One step of a linear decay, which stops at zero.
template <typename V>
[[gnu::always_inline]] inline V linearDecayStep (V level, V step) noexcept
{
    return level > step ? level - step : V {};
}

// Two levels blended by their Q15 weights.
template <typename V>
[[gnu::always_inline]] inline V blendQ15 (V a, V weightA, V b, V weightB) noexcept
{
    return shiftDownNonNegative (multiplyLow32 (a, weightA) + multiplyLow32 (b, weightB), 15);
}

// The amplitude's decay: its exponential part blended with the linear part or
// with the half-speed part squared, at the weights its curve gives.
template <typename V>
[[gnu::always_inline]] inline V ampDecayLevel (V expo, V slow, V lin, bool linearBlend, V expWeight,
                                               V otherWeight) noexcept
{
    const V other = linearBlend ? lin : decayStep (slow, slow);
    return blendQ15 (expo, expWeight, other, otherWeight);
}
