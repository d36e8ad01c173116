#include "MasterEq.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/CpuFeatures.h"

#include <algorithm>

// The equalizer with the left and right channel in the two 64-bit lanes of one
// vector: _mm_mul_epi32 forms both signed 32 x 32 -> 64-bit products at once,
// so one pass does the work of two scalar sections. The arithmetic is the
// scalar Biquad::step's, lane for lane:
//   acc = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 + error,
//   y = clampSample (acc >> 26), error = acc & (2^26 - 1).
// There is no vector 64-bit arithmetic shift, but while acc >> 26 lies inside
// the sample range its low 32 bits are those of the logical shift; a sample
// outside the range (only in saturation) takes a scalar detour.

#ifdef KAVOREX_HAS_AVX2_VERSIONS

#include <immintrin.h>

namespace kavorex
{
namespace
{
constexpr int kChunk = 64;
constexpr int64_t kErrorMask = (int64_t { 1 } << 26) - 1;
constexpr int64_t kHighestAcc = (int64_t { kSampleLimit } << 26) + kErrorMask; // acc >> 26 == kSampleLimit
constexpr int64_t kLowestAcc = -(int64_t { kSampleLimit } << 26);              // acc >> 26 == -kSampleLimit

struct VectorSection
{
    __m128i b0, b1, b2, a1, a2;
    __m128i x1, x2, y1, y2, error;
};

[[gnu::target ("avx2"), gnu::noinline, gnu::cold]] __m128i clampedOutput (__m128i acc) noexcept
{
    alignas (16) int64_t lanes[2];
    _mm_store_si128 (reinterpret_cast<__m128i*> (lanes), acc);
    return _mm_set_epi64x (clampSample (lanes[1] >> 26), clampSample (lanes[0] >> 26));
}

[[gnu::target ("avx2"), gnu::always_inline]] inline __m128i step (VectorSection& s, __m128i x) noexcept
{
    const __m128i feedForward = _mm_add_epi64 (_mm_add_epi64 (_mm_mul_epi32 (s.b0, x), _mm_mul_epi32 (s.b1, s.x1)),
                                               _mm_add_epi64 (_mm_mul_epi32 (s.b2, s.x2), s.error));
    const __m128i feedBack = _mm_add_epi64 (_mm_mul_epi32 (s.a1, s.y1), _mm_mul_epi32 (s.a2, s.y2));
    const __m128i acc = _mm_sub_epi64 (feedForward, feedBack);

    const __m128i outside = _mm_or_si128 (_mm_cmpgt_epi64 (acc, _mm_set1_epi64x (kHighestAcc)),
                                          _mm_cmpgt_epi64 (_mm_set1_epi64x (kLowestAcc), acc));
    const __m128i y = _mm_testz_si128 (outside, outside) ? _mm_srli_epi64 (acc, 26) : clampedOutput (acc);

    s.error = _mm_and_si128 (acc, _mm_set1_epi64x (kErrorMask));
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

[[gnu::target ("avx2")]] inline int64_t lane (__m128i v, int channel) noexcept
{
    return channel == 0 ? _mm_cvtsi128_si64 (v) : _mm_extract_epi64 (v, 1);
}

template <int Sections>
[[gnu::target ("avx2")]] void runOnBuffer (VectorSection* sections, __m128i* buffer, int count) noexcept
{
    VectorSection s[Sections];
    std::copy (sections, sections + Sections, s);
    for (int i = 0; i < count; ++i)
    {
        __m128i x = buffer[i];
        for (int k = 0; k < Sections; ++k)
            x = step (s[k], x);
        buffer[i] = x;
    }
    std::copy (s, s + Sections, sections);
}
} // namespace

[[gnu::target ("avx2")]] void MasterEq::runVector (Stage* const* group, int sections, int32_t* left, int32_t* right,
                                                   int count) noexcept
{
    VectorSection state[kNumEqSections];
    for (int k = 0; k < sections; ++k)
    {
        const Stage& g = *group[k];
        const ChannelState& l = g.channel[0];
        const ChannelState& r = g.channel[1];
        state[k] = { _mm_set1_epi64x (g.b0),           _mm_set1_epi64x (g.b1),      _mm_set1_epi64x (g.b2),
                     _mm_set1_epi64x (g.a1),           _mm_set1_epi64x (g.a2),      _mm_set_epi64x (r.x1, l.x1),
                     _mm_set_epi64x (r.x2, l.x2),      _mm_set_epi64x (r.y1, l.y1), _mm_set_epi64x (r.y2, l.y2),
                     _mm_set_epi64x (r.error, l.error) };
    }

    __m128i buffer[kChunk];
    for (int start = 0; start < count; start += kChunk)
    {
        const int n = std::min (kChunk, count - start);
        for (int i = 0; i < n; ++i)
            buffer[i] = _mm_set_epi64x (right[start + i], left[start + i]);
        int k = 0;
        for (; k + 1 < sections; k += 2)
            runOnBuffer<2> (state + k, buffer, n);
        if (k < sections)
            runOnBuffer<1> (state + k, buffer, n);
        for (int i = 0; i < n; ++i)
        {
            left[start + i] = _mm_cvtsi128_si32 (buffer[i]);
            right[start + i] = _mm_extract_epi32 (buffer[i], 2);
        }
    }

    for (int k = 0; k < sections; ++k)
    {
        const VectorSection& s = state[k];
        for (int channel = 0; channel < 2; ++channel)
            group[k]->channel[channel] = { static_cast<int32_t> (lane (s.x1, channel)),
                                           static_cast<int32_t> (lane (s.x2, channel)),
                                           static_cast<int32_t> (lane (s.y1, channel)),
                                           static_cast<int32_t> (lane (s.y2, channel)), lane (s.error, channel) };
    }
}
} // namespace kavorex

#else

namespace kavorex
{
void MasterEq::runVector (Stage* const*, int, int32_t*, int32_t*, int) noexcept {}
} // namespace kavorex

#endif
