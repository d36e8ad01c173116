#include "TapSum.h"

#include "../dsp/CpuFeatures.h"

#include <algorithm>

namespace kavorex
{
namespace
{
// One tap over the run, in at most two contiguous pieces.
[[gnu::always_inline]] inline void addTap (const TapSum& t, int i, uint32_t first, int count,
                                           int64_t* __restrict sums) noexcept
{
    const int64_t gain = t.gains[i];
    const uint32_t start = (first - t.delays[i]) & t.mask;
    const int head = static_cast<int> (std::min<uint32_t> (static_cast<uint32_t> (count), t.mask + 1 - start));
    const int32_t* __restrict source = t.ring + start;
    for (int j = 0; j < head; ++j)
        sums[j] += gain * source[j];
    source = t.ring;
    for (int j = head; j < count; ++j)
        sums[j] += gain * source[j - head];
}

[[gnu::always_inline]] inline void addAllTaps (const TapSum& t, uint32_t first, int count, int64_t* sums) noexcept
{
    for (int i = 0; i < t.taps; ++i)
        addTap (t, i, first, count, sums);
}

#ifdef KAVOREX_HAS_AVX2_VERSIONS
[[gnu::target ("avx2")]] void sumAvx2 (const TapSum& t, uint32_t first, int count, int64_t* sums) noexcept
{
    addAllTaps (t, first, count, sums);
}
#endif
} // namespace

void TapSum::portable (const TapSum& t, uint32_t first, int count, int64_t* sums) noexcept
{
    addAllTaps (t, first, count, sums);
}

TapSum::Function TapSum::forLevel (SimdLevel level) noexcept
{
#ifdef KAVOREX_HAS_AVX2_VERSIONS
    if (runsAvx2Versions (level))
        return sumAvx2;
#endif
    (void) level;
    return portable;
}
} // namespace kavorex
