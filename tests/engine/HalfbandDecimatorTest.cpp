#include "engine/HalfbandDecimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
