#include "EffectsTestSupport.h"

#include "effects/DynamicsMath.h"
#include "dsp/Tables.h"

#include <gtest/gtest.h>

namespace kavorex
{
using namespace effects_test;

namespace
{
Params compressorOnly (float ratio, float threshold = -18.0f)
{
    Params p = Params::neutral();
    p[kCompOn] = 1.0f;
    p[kCompRatio] = ratio;
    p[kCompThresh] = threshold;
    p[kCompAttack] = 0.1f;
    p[kCompRelease] = 10.0f;
    p[kCompMakeup] = 0.0f;
    p[kCompMix] = 100.0f;
    return p;
}

Stereo constant (size_t n, int32_t value)
{
    Stereo s (n);
    std::fill (s.left.begin(), s.left.end(), value);
    std::fill (s.right.begin(), s.right.end(), value);
    return s;
}
} // namespace

TEST (Compressor, LevelDetectorReadsDoublingsFromFullScale)
{
    EXPECT_EQ (Compressor::levelOf (0), -40 * 65536);
    EXPECT_EQ (Compressor::levelOf (1u << 24), 0);
    EXPECT_EQ (Compressor::levelOf (1u << 23), -65536);
    EXPECT_EQ (Compressor::levelOf (1u << 26), 2 * 65536);
    EXPECT_NEAR (Compressor::levelOf (3u << 22) / 65536.0, std::log2 (0.75), 1e-4);
}

// A steady level above the threshold, measured after the envelope settled: inside
// the 6 dB knee the reduction is quadratic, beyond it the full ratio applies.
TEST (Compressor, SoftKneeAndRatioOnASteadyLevel)
{
    const struct
    {
        double overDb;
        double expectedDb;
    } cases[] = {
        { -4.0, 0.0 },
        { 2.0, (2.0 + 3.0) * (2.0 + 3.0) / 12.0 * 0.75 },
        { 4.0, 4.0 * 0.75 },
        { 12.0, 12.0 * 0.75 },
    };
    for (const auto& c : cases)
    {
        Rig rig (compressorOnly (4.0f));
        const auto level = static_cast<int32_t> (kFullScale * std::pow (10.0, (-18.0 + c.overDb) / 20.0));
        Stereo s = constant (9600, level);
        rig.process (s);
        const double reductionDb = 20.0 * std::log10 (static_cast<double> (level) / s.left.back());
        EXPECT_NEAR (reductionDb, c.expectedDb, 0.02) << c.overDb << " dB over";
        EXPECT_NEAR (rig.chain->meters().compGainReduction, c.expectedDb, 0.02) << c.overDb << " dB over";
    }
}

TEST (Compressor, RatioOneOnlyAppliesMakeup)
{
    Params p = compressorOnly (1.0f, -48.0f);
    p[kCompMakeup] = 6.0f;
    Rig rig (p);
    const Stereo in = noise (4800, 4.0 * kFullScale);
    Stereo out = in;
    rig.process (out);
    const int64_t makeup = gainFromLog2 (dbToLog2 (6.0));
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_EQ (out.left[i], clampSample ((int64_t { in.left[i] } * makeup) >> 24)) << i;
        ASSERT_EQ (out.right[i], clampSample ((int64_t { in.right[i] } * makeup) >> 24)) << i;
    }
    EXPECT_EQ (rig.chain->meters().compGainReduction, 0.0f);
}

TEST (Compressor, MixZeroReturnsTheDrySignalExactly)
{
    Params p = compressorOnly (20.0f, -48.0f);
    p[kCompMakeup] = 24.0f;
    p[kCompMix] = 0.0f;
    Rig rig (p);
    const Stereo in = noise (4800, 6.0 * kFullScale);
    Stereo out = in;
    rig.process (out);
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
    EXPECT_GT (rig.chain->meters().compGainReduction, 20.0f); // it still measures
}

TEST (Compressor, SwitchingOffPassesTheSignalAndResetsTheEnvelope)
{
    Rig rig (compressorOnly (8.0f));
    Stereo loud = noise (4800, kFullScale);
    rig.process (loud);
    EXPECT_GT (rig.chain->compressor.envelope, 0);

    rig.params[kCompOn] = 0.0f;
    rig.reconfigure();
    const Stereo in = noise (480, kFullScale, 7);
    Stereo out = in;
    rig.process (out);
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (rig.chain->compressor.envelope, 0);
    EXPECT_EQ (rig.chain->meters().compGainReduction, 0.0f);
}

// The maximizer's extreme: 18 dB of drive into a -12 dB ceiling.
TEST (Limiter, CeilingIsAHardBound)
{
    Params p = Params::neutral();
    p[kLimOn] = 1.0f;
    p[kLimDrive] = 18.0f;
    p[kLimCeiling] = -12.0f;
    p[kLimRelease] = 5.0f;
    Rig rig (p);
    Stereo s = noise (48000, 7.9 * kFullScale);
    const Stereo burst = sine (24000, 50.0, 48000.0, 7.9 * kFullScale);
    std::copy (burst.left.begin(), burst.left.end(), s.left.begin() + 12000);
    rig.process (s);
    const int64_t bound = static_cast<int64_t> (0.2512 * kFullScale);
    EXPECT_LE (peakAbs (s.left, 0, s.size()), bound);
    EXPECT_LE (peakAbs (s.right, 0, s.size()), bound);
    EXPECT_GT (rig.chain->meters().limGainReduction, 18.0f);
}

// The limiter delays the signal by its look-ahead plus one sample; a click comes
// out at the ceiling and the reduction holds, then recovers with the release.
TEST (Limiter, LookAheadDelayAndClickHandling)
{
    const struct
    {
        double rate;
        int lookAhead;
    } cases[] = { { 44100.0, 66 }, { 48000.0, 72 }, { 96000.0, 144 }, { 8000.0, 12 }, { 4000.0, 8 } };
    for (const auto& c : cases)
    {
        Params p = Params::neutral();
        p[kLimOn] = 1.0f;
        p[kLimCeiling] = -0.3f;
        Rig rig (p, c.rate);
        ASSERT_EQ (rig.chain->limiter.lookAhead(), c.lookAhead);
        const size_t delay = static_cast<size_t> (c.lookAhead + 1);

        const Stereo quiet = noise (2000, 0.5 * kFullScale);
        Stereo out = quiet;
        rig.process (out, 100);
        for (size_t i = 0; i < delay; ++i)
            ASSERT_EQ (out.left[i], 0) << c.rate;
        for (size_t i = delay; i < out.size(); ++i)
            ASSERT_EQ (out.left[i], quiet.left[i - delay]) << c.rate << " " << i;
        EXPECT_EQ (rig.chain->meters().limGainReduction, 0.0f);

        // Click of twice full scale, then a steady quarter of full scale.
        Rig clickRig (p, c.rate);
        Stereo click = constant (static_cast<size_t> (c.rate), kFullScale / 4);
        click.left[0] = click.right[0] = 2 * kFullScale;
        clickRig.process (click);
        const int32_t ceiling = clickRig.chain->limiter.ceilingGain();
        EXPECT_EQ (click.left[delay], ceiling) << c.rate;
        EXPECT_GT (clickRig.chain->meters().limGainReduction, 0.0f);
        // During the hold the steady part is reduced by about the click's reduction...
        EXPECT_LT (click.left[delay + 2], kFullScale / 4 * 0.6) << c.rate;
        // ...and a second later it is back within 0.1 %.
        EXPECT_NEAR (click.left.back(), kFullScale / 4, kFullScale / 4 * 0.001) << c.rate;
    }
}

TEST (Limiter, ReportsNoReductionWhenOffOrIdle)
{
    Params p = Params::neutral();
    p[kLimOn] = 1.0f;
    p[kLimDrive] = 18.0f;
    Rig rig (p);
    Stereo loud = noise (4800, kFullScale);
    rig.process (loud);
    EXPECT_GT (rig.chain->meters().limGainReduction, 0.0f);
    rig.chain->processEffects (loud.left.data(), loud.right.data(), 0);
    EXPECT_EQ (rig.chain->meters().limGainReduction, 0.0f);

    rig.process (loud);
    rig.params[kLimOn] = 0.0f;
    rig.reconfigure();
    const Stereo in = noise (480, 2.0 * kFullScale, 3);
    Stereo out = in;
    rig.process (out);
    EXPECT_EQ (out.left, in.left); // no latency and no bound while off
    EXPECT_EQ (rig.chain->meters().limGainReduction, 0.0f);
}

// How the audio is cut into blocks changes nothing: a block that never needs
// the limiter passes through at rest, one with a peak takes every sample's
// gain step, and the two must agree sample for sample. Quiet stretches
// alternate with peaks above the ceiling, and the release ends in between.
TEST (Limiter, BlockLengthsChangeNothing)
{
    const Stereo in = [] {
        Stereo s = noise (48000, 0.3 * kFullScale);
        for (size_t start : { size_t { 3000 }, size_t { 20000 }, size_t { 20500 }, size_t { 40000 } })
            for (size_t i = start; i < start + 200; ++i)
                s.left[i] *= 5;
        return s;
    }();
    for (const float drive : { 0.0f, 6.0f })
    {
        Limiter::Settings settings;
        settings.drive = drive;
        settings.ceiling = -3.0f;
        settings.release = 5.0f;
        const auto render = [&] (std::initializer_list<int> lengths) {
            Limiter limiter;
            limiter.prepare (48000.0);
            limiter.computeCoefficients (settings);
            Stereo out = in;
            float deepest = 0.0f;
            for (size_t done = 0; done < out.size();)
                for (const int length : lengths)
                {
                    const int n = std::min (length, static_cast<int> (out.size() - done));
                    deepest = std::max (deepest, limiter.process (out.left.data() + done, out.right.data() + done, n));
                    done += static_cast<size_t> (n);
                }
            EXPECT_GT (deepest, 3.0f);
            return out;
        };
        const Stereo reference = render ({ 1 });
        for (const auto lengths :
             { std::initializer_list<int> { 480 }, std::initializer_list<int> { 37, 256, 5, 1000 } })
        {
            const Stereo out = render (lengths);
            EXPECT_EQ (out.left, reference.left) << drive << " dB";
            EXPECT_EQ (out.right, reference.right) << drive << " dB";
        }
    }
}
} // namespace kavorex
