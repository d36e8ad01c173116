#include "synth/HalfbandDecimator.h"
#include "../SimdLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kavorex
{
TEST (HalfbandDecimator, CoefficientsAreSymmetricHalfbandWithUnityGainPlusTen)
{
    int64_t sum = 0;
    for (int k = 0; k < HalfbandDecimator::kTaps; ++k)
    {
        sum += HalfbandDecimator::kCoefficients[k];
        EXPECT_EQ (HalfbandDecimator::kCoefficients[k], HalfbandDecimator::kCoefficients[62 - k]) << k;
        if (k % 2 == 1 && k != 31)
            EXPECT_EQ (HalfbandDecimator::kCoefficients[k], 0) << k;
    }
    EXPECT_EQ (HalfbandDecimator::kCoefficients[31], 8388608);
    EXPECT_EQ (sum, (1 << 24) + 10);
}

// Feeding a full-scale impulse reads the taps back: the newest input meets h[62],
// so an impulse at an even input position meets only the odd taps (just the
// centre), one at an odd position walks through the even taps.
TEST (HalfbandDecimator, ImpulseReadsBackTheTapsAndDcPasses)
{
    const int outCount = 40;
    for (int phase = 0; phase < 2; ++phase)
    {
        HalfbandDecimator decimator;
        decimator.reset();
        std::vector<int32_t> in (2 * outCount, 0), out (outCount);
        in[phase] = 1 << 24;
        decimator.process (in.data(), out.data(), outCount);
        for (int i = 0; i < outCount; ++i)
        {
            const int tap = 62 - (2 * i + 1 - phase);
            const int32_t expected = tap >= 0 ? HalfbandDecimator::kCoefficients[tap] : 0;
            EXPECT_EQ (out[i], expected) << "phase " << phase << " output " << i;
        }
    }

    HalfbandDecimator dc;
    dc.reset();
    std::vector<int32_t> ones (2 * outCount, 1 << 20), out (outCount);
    dc.process (ones.data(), out.data(), outCount);
    EXPECT_NEAR (out[outCount - 1], 1 << 20, 1);
}

TEST (HalfbandDecimator, SaturatesInsteadOfWrapping)
{
    HalfbandDecimator decimator;
    decimator.reset();
    std::vector<int32_t> in (256), out (128);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (i / 2) % 2 == 0 ? (1 << 27) - 1 : -((1 << 27) - 1);
    decimator.process (in.data(), out.data(), 128);
    for (int32_t v : out)
        EXPECT_LE (std::abs (v), (1 << 27) - 1);
}

namespace
{
// The filter written the plain way: the latest 63 inputs, 64-bit products.
struct ReferenceDecimator
{
    std::vector<int32_t> history = std::vector<int32_t> (HalfbandDecimator::kTaps, 0);

    int32_t step (int32_t a, int32_t b)
    {
        history.erase (history.begin(), history.begin() + 2);
        history.push_back (a);
        history.push_back (b);
        int64_t acc = 0;
        for (int k = 0; k < HalfbandDecimator::kTaps; ++k)
            acc += int64_t { HalfbandDecimator::kCoefficients[k] } * history[static_cast<size_t> (k)];
        const int64_t y = (acc + (1 << 23)) >> 24;
        return static_cast<int32_t> (std::clamp<int64_t> (y, -((1 << 27) - 1), (1 << 27) - 1));
    }
};
} // namespace

// Full-scale noise split into calls of awkward lengths (across the internal
// chunk boundaries) gives exactly the plain 64-bit filter's output, in the
// portable version and on every SIMD level the processor runs.
TEST (HalfbandDecimator, MatchesThePlainIntegerFilterForAnyCallLengths)
{
    constexpr int32_t limit = (1 << 27) - 1;
    forEachSimdLevel ([&] (SimdLevel level) {
        HalfbandDecimator decimator;
        decimator.reset();
        ReferenceDecimator reference;
        uint32_t x = 12345;
        const int lengths[] = { 1, 63, 64, 65, 2, 200, 7, 128, 31 };
        for (int round = 0; round < 4; ++round)
            for (int length : lengths)
            {
                std::vector<int32_t> in (static_cast<size_t> (2 * length)), out (static_cast<size_t> (length));
                for (auto& v : in)
                {
                    x = x * 1664525u + 1013904223u;
                    // Mostly full-scale extremes, which give the largest sums.
                    v = (x >> 30) == 0 ? static_cast<int32_t> (x >> 4) - (1 << 27) : ((x >> 29) & 1 ? limit : -limit);
                }
                decimator.process (in.data(), out.data(), length);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (out[static_cast<size_t> (i)],
                               reference.step (in[static_cast<size_t> (2 * i)], in[static_cast<size_t> (2 * i + 1)]))
                        << simdLevelName (level) << ", length " << length << " output " << i;
            }
    });
}

// A pair of channels gives each its own filter's output, whether the two
// agree (where one filter serves both), differ, or take the same input again
// while their histories still differ.
TEST (HalfbandDecimator, PairGivesEachChannelItsOwnOutput)
{
    struct Call
    {
        int length;
        bool sameInput;
    };
    const Call calls[] = { { 64, true }, { 17, false }, { 5, true }, { 40, true }, { 64, true }, { 3, false } };
    HalfbandDecimator left, right;
    ReferenceDecimator referenceLeft, referenceRight;
    uint32_t x = 99;
    const auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return static_cast<int32_t> (x >> 5) - (1 << 26);
    };
    for (const Call& call : calls)
    {
        const auto n = static_cast<size_t> (call.length);
        std::vector<int32_t> inLeft (2 * n), inRight (2 * n), outLeft (n), outRight (n);
        for (size_t i = 0; i < 2 * n; ++i)
        {
            inLeft[i] = next();
            inRight[i] = call.sameInput ? inLeft[i] : next();
        }
        HalfbandDecimator::processPair (left, right, inLeft.data(), inRight.data(), outLeft.data(), outRight.data(),
                                        call.length);
        for (size_t i = 0; i < n; ++i)
        {
            ASSERT_EQ (outLeft[i], referenceLeft.step (inLeft[2 * i], inLeft[2 * i + 1])) << call.length << " " << i;
            ASSERT_EQ (outRight[i], referenceRight.step (inRight[2 * i], inRight[2 * i + 1]))
                << call.length << " " << i;
        }
    }
}
} // namespace kavorex
