#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace kavorex
{
using namespace effects_test;

namespace
{
Params shapedEqAndComp()
{
    Params p = Params::neutral();
    p[kEqB2Freq] = 3000.0f;
    p[kEqB2Gain] = 12.0f;
    p[kEqHcSlope] = 1.0f;
    p[kEqHcFreq] = 2000.0f;
    p[kCompOn] = 1.0f;
    p[kCompThresh] = -30.0f;
    p[kCompRatio] = 4.0f;
    p[kCompMakeup] = 3.0f;
    return p;
}

Params reverbMix()
{
    Params p = Params::neutral();
    p[kRevOn] = 1.0f;
    p[kRevAmount] = 60.0f;
    p[kRevDry] = 80.0f;
    return p;
}

// Noise burst then silence, so that a tail follows.
Stereo burstThenTail()
{
    Stereo s = noise (9600, 0.8 * kFullScale);
    std::fill (s.left.begin() + 2400, s.left.end(), 0);
    std::fill (s.right.begin() + 2400, s.right.end(), 0);
    return s;
}

} // namespace

// "Pre Reverb": EQ > Comp > Reverb; "Post Reverb": Reverb > EQ > Comp, so the
// tail is shaped too. The limiter comes last in both.
TEST (EffectsChain, EqPositionSetsTheOrderOfTheStages)
{
    Params full = shapedEqAndComp();
    full[kRevOn] = 1.0f;
    full[kRevAmount] = 60.0f;
    full[kRevDry] = 80.0f;
    full[kLimOn] = 1.0f;
    full[kLimDrive] = 6.0f;
    Params limiterOnly = Params::neutral();
    limiterOnly[kLimOn] = 1.0f;
    limiterOnly[kLimDrive] = 6.0f;

    const Stereo in = burstThenTail();
    Stereo outputs[2];
    for (int post = 0; post < 2; ++post)
    {
        full[kEqPos] = static_cast<float> (post);
        Rig chain (full);
        Stereo out = in;
        chain.process (out);

        Rig eqComp (shapedEqAndComp()), reverb (reverbMix()), limiter (limiterOnly);
        Stereo expected = in;
        if (post == 1)
            reverb.process (expected);
        eqComp.process (expected);
        if (post == 0)
            reverb.process (expected);
        limiter.process (expected);

        EXPECT_EQ (out.left, expected.left) << "post " << post;
        EXPECT_EQ (out.right, expected.right) << "post " << post;
        outputs[post] = out;
    }
    EXPECT_NE (outputs[0].left, outputs[1].left);
}

TEST (EffectsChain, OutputStageSoftClipsOnlyWithoutTheLimiter)
{
    const struct
    {
        float limOn;
        double volumeDb;
        double input;
        double low, high;
    } cases[] = {
        { 0.0f, 6.0, 1.0, 0.9, 1.0 },  // clipped just below full scale
        { 0.0f, 6.0, 8.0, 0.99, 1.0 }, // never reaches it
        { 0.0f, 0.0, 0.7, 0.7, 0.7 },  // below the knee: untouched
        { 1.0f, 6.0, 1.0, 1.99, 2.0 }, // the volume lifts past the ceiling
        { 1.0f, 0.0, 0.7, 0.7, 0.7 },
    };
    for (const auto& c : cases)
    {
        Params p = Params::neutral();
        p[kLimOn] = c.limOn;
        p[kMasterVol] = static_cast<float> (c.volumeDb);
        Rig rig (p);
        const int32_t in = static_cast<int32_t> (std::min (c.input * kFullScale, double (kSampleLimit)));
        const int32_t left[2] = { in, -in };
        const int32_t right[2] = { 0, in / 2 };
        float outL[2], outR[2];
        rig.chain->renderOutput (left, right, outL, outR, 2);
        const double expectedExact = static_cast<float> (in) / kFullScale;
        const double low = c.low == c.high ? expectedExact : c.low;
        const double high = c.low == c.high ? expectedExact : c.high;
        EXPECT_GE (outL[0], low) << c.input << " at " << c.volumeDb << " dB";
        EXPECT_LE (outL[0], high) << c.input << " at " << c.volumeDb << " dB";
        if (c.limOn == 0.0f && c.input >= 1.0)
            EXPECT_LT (outL[0], 1.0f);
        EXPECT_EQ (outL[1], -outL[0]);
        EXPECT_EQ (rig.chain->meters().outputPeak, std::fabs (outL[0]));
    }

    // Continuous and monotonic through the knee, symmetric around zero.
    int32_t previous = softClip (12582000);
    for (int64_t y = 12582000; y < 12582912 + 200000; y += 7)
    {
        const int32_t v = softClip (y);
        ASSERT_GE (v, previous);
        ASSERT_LE (v - previous, 7);
        ASSERT_EQ (softClip (-y), -v);
        previous = v;
    }
    EXPECT_EQ (softClip (12582912), 12582912);
    EXPECT_LT (softClip (int64_t { 1 } << 40), kFullScale);
}

// The master volume is the output stage's own: a NaN reads as the default
// (unity), anything beyond the range as its end.
TEST (EffectsChain, MasterVolumeMapsToTheOutputGain)
{
    const struct
    {
        float volume;
        int32_t gain;
    } cases[] = {
        { 0.0f, 1 << 24 },
        { std::numeric_limits<float>::quiet_NaN(), 1 << 24 },
        { 1.0e30f, static_cast<int32_t> (std::pow (10.0, 6.0 / 20.0) * 16777216.0) },
        { -1.0e30f, static_cast<int32_t> (std::pow (10.0, -48.0 / 20.0) * 16777216.0) },
    };
    for (const auto& c : cases)
    {
        Params p = Params::neutral();
        p[kMasterVol] = c.volume;
        Rig rig (p);
        EXPECT_EQ (rig.chain->masterGainQ24(), c.gain) << c.volume;
    }
}

TEST (EffectsChain, EmptyBlockPublishesZeros)
{
    Params p = Params::neutral();
    p[kCompOn] = 1.0f;
    p[kCompThresh] = -40.0f;
    p[kLimOn] = 1.0f;
    p[kLimDrive] = 12.0f;
    Rig rig (p);
    Stereo loud = noise (4800, kFullScale);
    rig.process (loud);
    std::vector<float> outL (loud.size()), outR (loud.size());
    rig.chain->renderOutput (loud.left.data(), loud.right.data(), outL.data(), outR.data(), 4800);
    ASSERT_GT (rig.chain->meters().compGainReduction, 0.0f);
    ASSERT_GT (rig.chain->meters().limGainReduction, 0.0f);
    ASSERT_GT (rig.chain->meters().outputPeak, 0.0f);

    rig.chain->processEffects (loud.left.data(), loud.right.data(), 0);
    rig.chain->renderOutput (loud.left.data(), loud.right.data(), outL.data(), outR.data(), 0);
    EXPECT_EQ (rig.chain->meters().compGainReduction, 0.0f);
    EXPECT_EQ (rig.chain->meters().limGainReduction, 0.0f);
    EXPECT_EQ (rig.chain->meters().outputPeak, 0.0f);
}

// All-sound-off clears only the reverb: with the wet level at 0, the reverb's
// memory cannot be heard, so the equalizer, compressor and limiter must carry on
// exactly as if nothing had happened.
TEST (EffectsChain, AllSoundOffLeavesEqualizerAndDynamicsRunning)
{
    Params p = shapedEqAndComp();
    p[kLimOn] = 1.0f;
    p[kLimDrive] = 9.0f;
    p[kRevOn] = 1.0f;
    p[kRevAmount] = 0.0f;
    for (float post : { 0.0f, 1.0f })
    {
        p[kEqPos] = post;
        Rig plain (p), cleared (p);
        Stereo a = noise (4800, kFullScale), b = a;
        plain.process (a);
        cleared.process (b);
        cleared.chain->clearEffectMemory();
        Stereo c = burstThenTail(), d = c;
        plain.process (c);
        cleared.process (d);
        EXPECT_EQ (c.left, d.left);
        EXPECT_EQ (c.right, d.right);
        EXPECT_NE (peakAbs (d.left, 0, 200), 0); // the limiter still releases its delayed samples
    }
}

// Whatever the host sends and whatever comes in, the output stays finite and bounded.
TEST (EffectsChain, ExtremeParametersAndInputsStayBounded)
{
    std::vector<Params> sets;
    Params lowest, highest, wild;
    for (int i = 0; i < kNumParams; ++i)
    {
        lowest[i] = kParamSpecs[i].min;
        highest[i] = kParamSpecs[i].max;
        wild[i] = (i % 3 == 0) ? std::nanf ("") : (i % 3 == 1 ? 1e30f : -1e30f);
    }
    sets.push_back (lowest);
    sets.push_back (highest);
    sets.push_back (wild);
    uint32_t x = 99;
    for (int seed = 0; seed < 7; ++seed)
    {
        Params p;
        for (int i = 0; i < kNumParams; ++i)
        {
            x = xorshift (x);
            const double u = (x & 0xffffff) / 16777216.0;
            p[i] = static_cast<float> (kParamSpecs[i].min + u * (kParamSpecs[i].max - kParamSpecs[i].min));
        }
        p[kRevType] = static_cast<float> (seed); // every type once
        p[kMasterVol] = 6.0f;                    // the loudest output stage
        sets.push_back (p);
    }

    for (double rate : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        Rig rig (Params(), rate, 256);
        for (const Params& p : sets)
        {
            rig.params = p;
            rig.reconfigure();
            Stereo s = noise (4096, 16.0 * kFullScale);
            for (size_t i = 0; i < s.size(); ++i)
            {
                s.left[i] = clampSample (s.left[i]);
                s.right[i] = (i / 64) % 2 == 0 ? kSampleLimit : -kSampleLimit;
            }
            for (size_t i = 2048; i < s.size(); ++i)
                s.left[i] = s.right[i] = 0; // let the tails ring
            std::vector<float> outL (s.size()), outR (s.size());
            for (size_t start = 0; start < s.size(); start += 256)
            {
                rig.chain->processEffects (s.left.data() + start, s.right.data() + start, 256);
                rig.chain->renderOutput (s.left.data() + start, s.right.data() + start, outL.data() + start,
                                         outR.data() + start, 256);
                ASSERT_TRUE (std::isfinite (rig.chain->meters().compGainReduction));
                ASSERT_TRUE (std::isfinite (rig.chain->meters().limGainReduction));
            }
            for (size_t i = 0; i < s.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (outL[i]) && std::isfinite (outR[i])) << rate;
                ASSERT_LE (std::fabs (outL[i]), 2.0f) << rate;
                ASSERT_LE (std::fabs (outR[i]), 2.0f) << rate;
            }
        }
    }
}
} // namespace kavorex
