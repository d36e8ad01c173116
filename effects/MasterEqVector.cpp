#include "MasterEq.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/CpuFeatures.h"

#include <algorithm>

// The equalizer with the left and right channel in the two 64-bit lanes of one
// vector: _mm_mul_epi32 forms both signed 32 x 32 -> 64-bit products at once,
// so one pass does the work of two scalar sections. The section's step is the
// scalar equalizer's (EqSectionStep.inl), lane for lane.
// There is no vector 64-bit arithmetic shift, but while acc >> 26 lies inside
// the sample range its low 32 bits are those of the logical shift; a sample
// outside the range (only in saturation) takes a scalar detour. So a lane's
// sample lies in its low 32 bits, the only ones _mm_mul_epi32 reads.

#ifdef KAVOREX_HAS_AVX2_VERSIONS

#include <immintrin.h>

namespace kavorex
{
// The helpers take and return whole vectors; they are always inlined into
// functions of this instruction set, so no call ever passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

KAVOREX_BEGIN_AVX2_FUNCTIONS
namespace
{
constexpr int kChunk = 64;

typedef int64_t ChannelPair __attribute__ ((vector_size (16)));

[[gnu::always_inline]] inline ChannelPair pair (__m128i v) noexcept
{
    return reinterpret_cast<ChannelPair> (v);
}

[[gnu::always_inline]] inline ChannelPair multiplyNarrow (ChannelPair a, ChannelPair b) noexcept
{
    return reinterpret_cast<ChannelPair> (_mm_mul_epi32 (reinterpret_cast<__m128i> (a), reinterpret_cast<__m128i> (b)));
}

[[gnu::noinline, gnu::cold]] ChannelPair clampedOutput (ChannelPair acc) noexcept
{
    return ChannelPair { clampSample (acc[0] >> 26), clampSample (acc[1] >> 26) };
}

constexpr int64_t kHighestAcc =
    (int64_t { kSampleLimit } << 26) + ((int64_t { 1 } << 26) - 1); // acc >> 26 == kSampleLimit
constexpr int64_t kLowestAcc = -(int64_t { kSampleLimit } << 26);   // acc >> 26 == -kSampleLimit

// clampSample (acc >> 26) in both lanes: the test of the range runs beside
// the shift, which the next step takes at once.
[[gnu::always_inline]] inline ChannelPair sampleFromAccumulator (ChannelPair acc) noexcept
{
    const __m128i wide = reinterpret_cast<__m128i> (acc);
    const __m128i outside = _mm_or_si128 (_mm_cmpgt_epi64 (wide, _mm_set1_epi64x (kHighestAcc)),
                                          _mm_cmpgt_epi64 (_mm_set1_epi64x (kLowestAcc), wide));
    return _mm_testz_si128 (outside, outside) ? reinterpret_cast<ChannelPair> (_mm_srli_epi64 (wide, 26))
                                              : clampedOutput (acc);
}

#include "EqSectionStep.inl"

using VectorSection = EqSectionState<ChannelPair>;

template <int Sections>
void runOnBuffer (VectorSection* sections, ChannelPair* buffer, int count) noexcept
{
    VectorSection s[Sections];
    std::copy (sections, sections + Sections, s);
    for (int i = 0; i < count; ++i)
    {
        ChannelPair x = buffer[i];
        for (int k = 0; k < Sections; ++k)
            x = eqSectionStep (s[k], x);
        buffer[i] = x;
    }
    std::copy (s, s + Sections, sections);
}
} // namespace

void MasterEq::runVector (Stage* const* group, int sections, int32_t* left, int32_t* right, int count) noexcept
{
    VectorSection state[kNumEqSections];
    for (int k = 0; k < sections; ++k)
    {
        const Stage& g = *group[k];
        const ChannelState& l = g.channel[0];
        const ChannelState& r = g.channel[1];
        state[k] = { pair (_mm_set1_epi64x (g.b0)),      pair (_mm_set1_epi64x (g.b1)),
                     pair (_mm_set1_epi64x (g.b2)),      pair (_mm_set1_epi64x (g.a1)),
                     pair (_mm_set1_epi64x (g.a2)),      pair (_mm_set_epi64x (r.x1, l.x1)),
                     pair (_mm_set_epi64x (r.x2, l.x2)), pair (_mm_set_epi64x (r.y1, l.y1)),
                     pair (_mm_set_epi64x (r.y2, l.y2)), pair (_mm_set_epi64x (r.error, l.error)) };
    }

    ChannelPair buffer[kChunk];
    for (int start = 0; start < count; start += kChunk)
    {
        const int n = std::min (kChunk, count - start);
        for (int i = 0; i < n; ++i)
            buffer[i] = pair (_mm_set_epi64x (right[start + i], left[start + i]));
        int k = 0;
        for (; k + 1 < sections; k += 2)
            runOnBuffer<2> (state + k, buffer, n);
        if (k < sections)
            runOnBuffer<1> (state + k, buffer, n);
        for (int i = 0; i < n; ++i)
        {
            left[start + i] = _mm_cvtsi128_si32 (reinterpret_cast<__m128i> (buffer[i]));
            right[start + i] = _mm_extract_epi32 (reinterpret_cast<__m128i> (buffer[i]), 2);
        }
    }

    for (int k = 0; k < sections; ++k)
    {
        const VectorSection& s = state[k];
        for (int channel = 0; channel < 2; ++channel)
            group[k]->channel[channel] = { static_cast<int32_t> (s.x1[channel]), static_cast<int32_t> (s.x2[channel]),
                                           static_cast<int32_t> (s.y1[channel]), static_cast<int32_t> (s.y2[channel]),
                                           s.error[channel] };
    }
}
KAVOREX_END_TARGET_FUNCTIONS
} // namespace kavorex

#else

namespace kavorex
{
void MasterEq::runVector (Stage* const*, int, int32_t*, int32_t*, int) noexcept {}
} // namespace kavorex

#endif
