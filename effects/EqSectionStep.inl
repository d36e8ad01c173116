// One second-order section of the equalizer, written once over the value type
// V: a 64-bit integer for one channel of the scalar equalizer, a vector of two
// 64-bit lanes (left and right) for the vector one, so both give the same bits
// by construction:
//   acc = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 + error,
//   y = clampSample (acc >> 26), error = acc & (2^26 - 1).
// The coefficients are Q26 values within the int32 range and every input and
// memory is a sample, so each product has 32-bit factors.
//
// No include guard: MasterEq.cpp includes this for the scalar equalizer and
// MasterEqVector.cpp inside its target, each after its vocabulary:
//   multiplyNarrow (a, b)         a * b, both factors within the int32 range
//   sampleFromAccumulator (acc)   clampSample (acc >> 26)

constexpr int64_t kEqErrorMask = (int64_t { 1 } << 26) - 1;

// One section's coefficients and one channel's (or both channels') memory.
template <typename V>
struct EqSectionState
{
    V b0, b1, b2, a1, a2;
    V x1, x2, y1, y2, error;
};

template <typename V>
[[gnu::always_inline]] inline V eqSectionStep (EqSectionState<V>& s, V x) noexcept
{
    const V feedForward =
        (multiplyNarrow (s.b0, x) + multiplyNarrow (s.b1, s.x1)) + (multiplyNarrow (s.b2, s.x2) + s.error);
    const V feedBack = multiplyNarrow (s.a1, s.y1) + multiplyNarrow (s.a2, s.y2);
    const V acc = feedForward - feedBack;
    const V y = sampleFromAccumulator (acc);
    // Carry only what the shift dropped: feeding back the clamped excess too
    // would grow without bound while the section saturates.
    s.error = acc & kEqErrorMask;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}
