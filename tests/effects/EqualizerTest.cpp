#include "EffectsTestSupport.h"
#include "../SimdLevels.h"

#include <gtest/gtest.h>

namespace kavorex
{
using namespace effects_test;

TEST (Equalizer, DefaultDesignIsIdentityAndLeavesTheSignalUntouched)
{
    Params p = Params::neutral();
    p[kEqOn] = 1.0f;
    const EqSections sections = designEqSections (p.values, 48000.0);
    for (const auto& s : sections)
        EXPECT_TRUE (s.isIdentity());
    for (double f : { 20.0, 1000.0, 23000.0 })
        EXPECT_EQ (eqResponseDb (sections, f, 48000.0), 0.0) << f;

    Rig rig (p);
    EXPECT_EQ (rig.chain->masterEq.activeCount(), 0);
    const Stereo in = noise (2000, 3.0 * kFullScale);
    Stereo out = in;
    rig.process (out);
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
}

// A band within 0.01 dB of flat stays exactly the identity, so it costs nothing.
TEST (Equalizer, GainThresholdDecidesWhetherABandIsActive)
{
    const struct
    {
        int gainParam;
        int section;
    } bands[] = {
        { kEqLowGain, 2 }, { kEqB1Gain, 3 }, { kEqB2Gain, 4 }, { kEqB3Gain, 5 }, { kEqB4Gain, 6 }, { kEqHighGain, 7 },
    };
    for (const auto& band : bands)
        for (float gain : { 0.005f, -0.005f, 0.02f, -0.02f })
        {
            Params p = Params::neutral();
            p[band.gainParam] = gain;
            Rig rig (p);
            const bool shouldBeActive = std::fabs (gain) > 0.01f;
            EXPECT_EQ (rig.chain->masterEq.isActive (band.section), shouldBeActive) << band.section << " " << gain;
            EXPECT_EQ (rig.chain->masterEq.activeCount(), shouldBeActive ? 1 : 0);
        }
}

TEST (Equalizer, BellOfSixDbAtOneKilohertzMeasuresSixDb)
{
    Params p = Params::neutral();
    p[kEqB1Freq] = 1000.0f;
    p[kEqB1Gain] = 6.0f;
    p[kEqB1Q] = 1.0f;
    EXPECT_NEAR (eqResponseDb (designEqSections (p.values, 48000.0), 1000.0, 48000.0), 6.0, 1e-9);
    EXPECT_NEAR (eqResponseDb (designEqSections (p.values, 48000.0), 20.0, 48000.0), 0.0, 0.05);

    // The fixed-point path matches the design on a real signal.
    Rig rig (p);
    const double amplitude = 0.25 * kFullScale;
    Stereo s = sine (48000, 1000.0, 48000.0, amplitude);
    rig.process (s);
    const double measured = 20.0 * std::log10 (rms (s.left, 24000, 48000) / (amplitude / std::sqrt (2.0)));
    EXPECT_NEAR (measured, 6.0, 0.02);
    EXPECT_EQ (s.left, s.right);
}

TEST (Equalizer, FrequenciesAboveTheLimitAreDesignedAtPointFourNineOfTheRate)
{
    Params high = Params::neutral();
    high[kEqHcSlope] = 2.0f;
    high[kEqHcFreq] = 20000.0f;
    Params limited = high;
    limited[kEqHcFreq] = 15680.0f;
    const EqSections a = designEqSections (high.values, 32000.0);
    const EqSections b = designEqSections (limited.values, 32000.0);
    for (int k = 0; k < kNumEqSections; ++k)
    {
        EXPECT_EQ (a[k].b0, b[k].b0) << k;
        EXPECT_EQ (a[k].b1, b[k].b1) << k;
        EXPECT_EQ (a[k].a1, b[k].a1) << k;
        EXPECT_EQ (a[k].a2, b[k].a2) << k;
    }
    EXPECT_FALSE (a[8].isIdentity());
    EXPECT_NEAR (eqResponseDb (a, 15680.0, 32000.0), -3.0103 /* a Butterworth response is -3 dB at its cutoff */, 0.01);
}

// Going from 12 to 24 dB keeps section 0 running (new coefficients, old state)
// and starts section 1 from silence.
TEST (Equalizer, SteeperLowCutKeepsTheFirstSectionsState)
{
    Params p = Params::neutral();
    p[kEqLcFreq] = 200.0f;
    p[kEqLcSlope] = 1.0f;
    const Stereo first = noise (3000, 2.0 * kFullScale, 1);
    const Stereo second = noise (3000, 2.0 * kFullScale, 2);

    const EqSections gentle = designEqSections (p.values, 48000.0);
    MasterEq eq;
    eq.loadSections (gentle);
    Stereo a = first;
    eq.process (a.left.data(), a.right.data(), 3000);
    p[kEqLcSlope] = 2.0f;
    const EqSections steep = designEqSections (p.values, 48000.0);
    eq.loadSections (steep);
    EXPECT_EQ (eq.activeCount(), 2);
    Stereo out = second;
    eq.process (out.left.data(), out.right.data(), 3000);

    // Reference: section 0 continued on its own, then a fresh section 1.
    EqSections onlyFirst {}, onlySecond {};
    onlyFirst[0] = steep[0];
    onlySecond[1] = steep[1];
    MasterEq continued, fresh;
    EqSections old {};
    old[0] = gentle[0];
    continued.loadSections (old);
    Stereo b = first;
    continued.process (b.left.data(), b.right.data(), 3000);
    continued.loadSections (onlyFirst);
    Stereo expected = second;
    continued.process (expected.left.data(), expected.right.data(), 3000);
    fresh.loadSections (onlySecond);
    fresh.process (expected.left.data(), expected.right.data(), 3000);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);

    // A cleared section 0 would have answered differently at the switch.
    MasterEq cleared;
    cleared.loadSections (steep);
    Stereo c = second;
    cleared.process (c.left.data(), c.right.data(), 3000);
    EXPECT_NE (c.left[0], out.left[0]);
}

// A hot shelf pins the output at the rails and lets go as soon as the input falls.
TEST (Equalizer, SaturatesInsteadOfWrappingAndRecovers)
{
    Params p = Params::neutral();
    p[kEqLowFreq] = 200.0f;
    p[kEqLowGain] = 18.0f;
    Rig rig (p);
    const size_t hot = 96000;
    Stereo s = sine (hot + 48000, 40.0, 48000.0, 4.0 * kFullScale);
    std::fill (s.left.begin() + hot, s.left.end(), 0);
    std::fill (s.right.begin() + hot, s.right.end(), 0);
    const Stereo in = s;
    rig.process (s);

    EXPECT_EQ (*std::max_element (s.left.begin(), s.left.begin() + hot), kSampleLimit);
    EXPECT_EQ (*std::min_element (s.left.begin(), s.left.begin() + hot), -kSampleLimit);
    // Wrap-around would flip the sign of the loudest samples.
    for (size_t i = 0; i < hot; ++i)
        if (std::abs (in.left[i]) > 3 * kFullScale)
            ASSERT_EQ (s.left[i] > 0, in.left[i] > 0) << i;
    EXPECT_LT (peakAbs (s.left, hot + 24000, s.size()), kFullScale / 1000);
}

// Every SIMD level must give the portable version's samples exactly, also
// while sections saturate, with an odd or even number of active sections, and
// across blocks that do not fill its internal chunks.
TEST (Equalizer, VectorVersionMatchesThePortableOne)
{
    if (runnableSimdLevels().size() == 1)
        GTEST_SKIP() << "this processor runs only the portable version";

    const struct
    {
        const char* name;
        void (*design) (Params&);
        double amplitude; // of the noise, in full scales
        int activeSections;
    } cases[] = {
        { "one shelf, quiet", [] (Params& p) { p[kEqLowGain] = 6.0f; }, 0.5, 1 },
        { "one shelf, saturating",
          [] (Params& p) {
              p[kEqLowFreq] = 200.0f;
              p[kEqLowGain] = 18.0f;
          },
          7.9, 1 },
        { "all boosted, saturating",
          [] (Params& p) {
              p[kEqLcSlope] = 2.0f;
              p[kEqHcSlope] = 2.0f;
              for (int g : { kEqLowGain, kEqB1Gain, kEqB2Gain, kEqB3Gain, kEqB4Gain, kEqHighGain })
                  p[g] = 18.0f;
              for (int q : { kEqB1Q, kEqB2Q, kEqB3Q, kEqB4Q })
                  p[q] = 12.0f;
          },
          7.9, 10 },
        { "all cut, hot",
          [] (Params& p) {
              p[kEqLcSlope] = 2.0f;
              p[kEqHcSlope] = 1.0f;
              for (int g : { kEqLowGain, kEqB1Gain, kEqB2Gain, kEqB3Gain, kEqB4Gain, kEqHighGain })
                  p[g] = -18.0f;
          },
          4.0, 9 },
    };
    const int blocks[] = { 1, 63, 64, 65, 500, 3 };
    for (const auto& c : cases)
    {
        Params p = Params::neutral();
        c.design (p);
        const EqSections sections = designEqSections (p.values, 44100.0);
        Stereo input = noise (20000, c.amplitude * kFullScale, 4242);
        for (size_t i = 0; i < 300; ++i)
            input.left[i * 40] = (i % 2 == 0) ? kSampleLimit : -kSampleLimit;
        const auto render = [&] {
            MasterEq eq;
            eq.loadSections (sections);
            EXPECT_EQ (eq.activeCount(), c.activeSections) << c.name;
            Stereo s = input;
            size_t start = 0;
            for (int k = 0; start < s.size(); ++k)
            {
                const int n =
                    static_cast<int> (std::min<size_t> (static_cast<size_t> (blocks[k % 6]), s.size() - start));
                eq.process (s.left.data() + start, s.right.data() + start, n);
                start += static_cast<size_t> (n);
            }
            return s;
        };
        Stereo a;
        {
            const SimdLevelScope scalar (SimdLevel::Scalar);
            a = render();
        }
        forEachSimdLevel ([&] (SimdLevel level) {
            const Stereo b = render();
            EXPECT_EQ (a.left, b.left) << c.name << ", " << simdLevelName (level);
            EXPECT_EQ (a.right, b.right) << c.name << ", " << simdLevelName (level);
        });
        if (c.amplitude > 7.0)
        {
            EXPECT_EQ (*std::max_element (a.left.begin(), a.left.end()), kSampleLimit) << c.name;
            EXPECT_EQ (*std::min_element (a.right.begin(), a.right.end()), -kSampleLimit) << c.name;
        }
    }
}
} // namespace kavorex
