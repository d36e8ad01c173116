#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

namespace kavorex
{
using namespace effects_test;

namespace
{
// Only the reverb runs, wet only, with the tone filters wide open and no colour.
Params wetReverb (int type, float decay = 1.5f)
{
    Params p = Params::neutral();
    p[kRevOn] = 1.0f;
    p[kRevType] = static_cast<float> (type);
    p[kRevDecay] = decay;
    p[kRevAmount] = 100.0f;
    p[kRevDry] = 0.0f;
    p[kRevColor] = 0.0f;
    p[kRevPredelay] = 0.0f;
    p[kRevLowCut] = 20.0f;
    p[kRevHighCut] = 20000.0f;
    return p;
}

Stereo renderImpulse (const Params& p, size_t length, double rate = 48000.0)
{
    Rig rig (p, rate);
    Stereo s = impulse (length);
    rig.process (s);
    return s;
}

double dbBetween (double a, double b)
{
    return 20.0 * std::log10 (a / b);
}
} // namespace

TEST (Reverb, DryLevelAppliesEvenWhenOff)
{
    const Stereo in = noise (4800, 6.0 * kFullScale);
    const struct
    {
        float on;
        float dry;
        float amount;
        bool halves;
    } cases[] = {
        { 0.0f, 100.0f, 20.0f, false },
        { 0.0f, 50.0f, 20.0f, true },
        { 1.0f, 100.0f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        Params p = Params::neutral();
        p[kRevOn] = c.on;
        p[kRevDry] = c.dry;
        p[kRevAmount] = c.amount;
        Rig rig (p);
        Stereo out = in;
        rig.process (out);
        for (size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_EQ (out.left[i], c.halves ? in.left[i] >> 1 : in.left[i]) << i;
            ASSERT_EQ (out.right[i], c.halves ? in.right[i] >> 1 : in.right[i]) << i;
        }
    }
}

// "Room" stops at 4 s and "Ambience" at 0.8 s (0.4 of the knob), so beyond the
// limit the knob changes nothing; below it, it does.
TEST (Reverb, DecayLimitsOfRoomAndAmbience)
{
    const struct
    {
        int type;
        float atLimit, beyond, below;
    } cases[] = {
        { Reverb::Room, 4.0f, 10.0f, 3.0f },
        { Reverb::Ambience, 2.0f, 5.0f, 1.5f },
    };
    for (const auto& c : cases)
    {
        const Stereo limit = renderImpulse (wetReverb (c.type, c.atLimit), 24000);
        EXPECT_EQ (renderImpulse (wetReverb (c.type, c.beyond), 24000).left, limit.left) << c.type;
        EXPECT_NE (renderImpulse (wetReverb (c.type, c.below), 24000).left, limit.left) << c.type;
    }

    // "Room" at 10 s falls about 60 dB in 4 s: 15 dB per second.
    const Stereo room = renderImpulse (wetReverb (Reverb::Room, 10.0f), 2 * 48000);
    const double fall = dbBetween (rms (room.left, 12000, 24000), rms (room.left, 60000, 72000));
    EXPECT_NEAR (fall, 15.0, 4.0);
}

// "Gated" runs its network at 3 s whatever the knob says; the knob sets the hold.
TEST (Reverb, GatedIgnoresDecayForItsNetwork)
{
    Rig shortHold (wetReverb (Reverb::Gated, 0.1f)), longHold (wetReverb (Reverb::Gated, 10.0f));
    for (int i = 0; i < Reverb::kLines; ++i)
        EXPECT_EQ (shortHold.chain->reverb.lineGain (i), longHold.chain->reverb.lineGain (i));
    EXPECT_EQ (shortHold.chain->reverb.holdLength(), static_cast<int> ((0.1 * 0.25 + 0.04) * 48000.0));
    EXPECT_EQ (longHold.chain->reverb.holdLength(), static_cast<int> ((2.5 * 0.25 + 0.04) * 48000.0));
}

// A steady input is gated through; after it stops the tail holds for the hold
// length (counted from when the input envelope drops below the threshold) and is
// then cut within 12 ms.
TEST (Reverb, GatedHoldsThenCuts)
{
    const double rate = 48000.0;
    Rig rig (wetReverb (Reverb::Gated, 1.0f), rate);
    const int hold = rig.chain->reverb.holdLength();
    ASSERT_EQ (hold, static_cast<int> ((1.0 * 0.25 + 0.04) * rate)); // 0.29 s, truncated

    const size_t burst = 2400;
    Stereo s (static_cast<size_t> (rate));
    std::fill (s.left.begin(), s.left.begin() + burst, kFullScale / 2);
    std::fill (s.right.begin(), s.right.begin() + burst, kFullScale / 2);
    rig.process (s);

    // The input envelope falls by 1/1024 per sample from half scale.
    int32_t envelope = kFullScale / 2;
    size_t lastAbove = burst - 1;
    while (envelope > Reverb::kGateThreshold)
    {
        envelope -= envelope >> 10;
        ++lastAbove;
    }
    --lastAbove;
    const size_t cut = lastAbove + static_cast<size_t> (hold);

    const double holding = rms (s.left, cut - 2400, cut);
    EXPECT_GT (holding, kFullScale * 1e-3);
    // The gate closes linearly within 12 ms (576 samples); what follows is the
    // low cut ringing out, then only its rounding dead band, far below -60 dB.
    const size_t closed = cut + 576;
    EXPECT_LT (rms (s.left, closed + 200, closed + 800), 0.1 * holding);
    EXPECT_LT (rms (s.left, closed + 4800, s.size()), holding * 1e-3);

    // While the input lasts, the gated sound builds up: it is louder late in the
    // hold than right after the hit.
    EXPECT_GT (rms (s.left, cut - 2400, cut), rms (s.left, 2400, 4800));
}

TEST (Reverb, ReverseIsASwellOf48EchoesAndNothingAfter)
{
    const double rate = 48000.0;
    Params p = wetReverb (Reverb::Reverse, 1.0f);
    p[kRevPredelay] = 20.0f;
    p[kRevDiffusion] = 0.0f; // output allpasses become plain delays: each echo stays one click
    Rig rig (p, rate);
    const Reverb& reverb = rig.chain->reverb;
    ASSERT_EQ (reverb.predelaySamples(), 960);

    const size_t length = 60000;
    Stereo s = impulse (length);
    rig.process (s);

    const double window = 0.85 * 1.0 * rate; // (0.6 + 0.25 * size) * decay
    const uint32_t diffuserDelay[2] = { 254 + 379, 292 + 417 };
    const std::vector<int32_t>* channels[2] = { &s.left, &s.right };
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& out = *channels[channel];
        const size_t first = reverb.tap (channel, 0) + diffuserDelay[channel];
        EXPECT_EQ (peakAbs (out, 0, first), 0) << "nothing before the first echo";
        for (int i = 0; i < Reverb::kTaps; ++i)
        {
            const uint32_t tap = reverb.tap (channel, i);
            EXPECT_GE (tap, 960 + i * window / 48.0 - 1.0);
            EXPECT_LT (tap, 960 + (i + 1) * window / 48.0);
            const int32_t y = out[tap + diffuserDelay[channel]];
            const double expected = static_cast<double> (reverb.tapGain (i)) / 32768.0 * kFullScale;
            EXPECT_GT (std::fabs (y), 0.4 * std::fabs (expected)) << channel << " echo " << i;
            EXPECT_EQ (y > 0, expected > 0) << channel << " echo " << i;
        }
        const size_t last = reverb.tap (channel, 47) + diffuserDelay[channel];
        EXPECT_EQ (peakAbs (out, last - 2000, last + 2), peakAbs (out, 0, length)) << "loudest at the end";
        EXPECT_GT (peakAbs (out, last - 2, last + 2), 100 * peakAbs (out, first - 2, first + 2));
        EXPECT_LT (peakAbs (out, last + 4800, length), peakAbs (out, 0, length) / 1000) << "nothing after";
    }
}

TEST (Reverb, TypeChangeStopsTheTail)
{
    Rig ringing (wetReverb (Reverb::Hall, 5.0f)), switched (wetReverb (Reverb::Hall, 5.0f));
    Stereo a = impulse (14400), b = impulse (14400);
    ringing.process (a);
    switched.process (b);
    ASSERT_EQ (a.left, b.left);

    switched.params[kRevType] = Reverb::Plate;
    switched.reconfigure();
    // A change of anything but the type keeps the tail.
    ringing.params[kRevHiDamp] = 10.0f;
    ringing.reconfigure();

    Stereo tailA (4800), tailB (4800);
    ringing.process (tailA);
    switched.process (tailB);
    // The damping states keep one sample of the old tail, which re-enters the
    // cleared lines far below the tail's level.
    const double ring = rms (tailA.left, 480, 4800);
    EXPECT_GT (ring, kFullScale * 1e-4);
    EXPECT_LT (rms (tailB.left, 480, 4800), ring * 0.1);
}

TEST (Reverb, AllSoundOffSilencesTheReverbAtOnce)
{
    for (int type = 0; type <= 6; ++type)
    {
        Params p = wetReverb (type, 3.0f);
        p[kRevPredelay] = 100.0f;
        p[kRevColor] = 100.0f;
        Rig rig (p);
        Stereo s = noise (4800, kFullScale);
        rig.process (s);
        rig.chain->clearEffectMemory();
        Stereo silence (48000);
        rig.process (silence);
        EXPECT_EQ (peakAbs (silence.left, 0, silence.size()), 0) << type;
        EXPECT_EQ (peakAbs (silence.right, 0, silence.size()), 0) << type;
    }
}

// A second all-sound-off zeroes only what the samples since the first can have
// written; whatever it left behind would come back as a tail. The gaps cover a
// single sample, part of a "Reverse" chunk, several blocks, and more samples
// than the largest memory holds.
TEST (Reverb, RepeatedAllSoundOffLeavesNothingBehind)
{
    for (const int type : { int { Reverb::Hall }, int { Reverb::Gated }, int { Reverb::Reverse } })
        for (const size_t gap : { size_t { 0 }, size_t { 1 }, size_t { 37 }, size_t { 2000 }, size_t { 300000 } })
        {
            Params p = wetReverb (type, 3.0f);
            p[kRevPredelay] = 100.0f;
            Rig rig (p);
            Stereo before = noise (9600, kFullScale);
            rig.process (before);
            rig.chain->clearEffectMemory();
            Stereo between = noise (gap, kFullScale, static_cast<uint32_t> (gap + 1));
            rig.process (between, 100);
            rig.chain->clearEffectMemory();
            rig.chain->clearEffectMemory();
            Stereo silence (3 * 48000);
            rig.process (silence);
            EXPECT_EQ (peakAbs (silence.left, 0, silence.size()), 0) << type << " gap " << gap;
            EXPECT_EQ (peakAbs (silence.right, 0, silence.size()), 0) << type << " gap " << gap;
        }
}
} // namespace kavorex
