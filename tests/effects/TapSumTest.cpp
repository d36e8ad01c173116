#include "effects/TapSum.h"
#include "dsp/FixedPoint.h"
#include "../SimdLevels.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavorex
{
// Both versions of the tap sum against a direct evaluation of its definition, on
// full-scale samples and on runs that cross the end of the ring.
TEST (TapSum, EveryVersionMatchesTheDefinition)
{
    constexpr uint32_t kSize = 1024;
    std::vector<int32_t> ring (kSize);
    uint32_t x = 99;
    for (auto& v : ring)
    {
        x = xorshift (x);
        v = (x & 3u) == 0 ? ((x & 4u) != 0 ? kSampleLimit : -kSampleLimit) : static_cast<int32_t> (x) >> 4;
    }
    constexpr int kTaps = 48;
    uint32_t delays[kTaps];
    int32_t gains[kTaps];
    for (int i = 0; i < kTaps; ++i)
    {
        x = xorshift (x);
        delays[i] = i == 0 ? 0 : i == 1 ? kSize - 64 : x % (kSize - 64);
        gains[i] = static_cast<int32_t> (x >> 17) - 32768;
    }
    const TapSum t { ring.data(), kSize - 1, delays, gains, kTaps };

    const struct
    {
        uint32_t first;
        int count;
    } runs[] = {
        { 0, 64 }, { 5, 1 }, { 1000, 64 }, { kSize - 3, 37 }, { 0xfffffff0u, 64 }, { 777, 63 },
    };
    for (const auto& run : runs)
    {
        std::vector<int64_t> expected (static_cast<size_t> (run.count), 7);
        for (int j = 0; j < run.count; ++j)
            for (int i = 0; i < kTaps; ++i)
                expected[static_cast<size_t> (j)] +=
                    int64_t { gains[i] } * ring[(run.first + static_cast<uint32_t> (j) - delays[i]) & (kSize - 1)];
        forEachSimdLevel ([&] (SimdLevel level) {
            std::vector<int64_t> sums (static_cast<size_t> (run.count), 7);
            TapSum::forLevel (level) (t, run.first, run.count, sums.data());
            EXPECT_EQ (sums, expected) << simdLevelName (level) << ", first " << run.first << ", count " << run.count;
        });
    }
    if (runnableSimdLevels().size() == 1)
        GTEST_SKIP() << "this processor runs only the portable version";
}
} // namespace kavorex
