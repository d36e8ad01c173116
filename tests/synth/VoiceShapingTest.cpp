#include "VoiceTestRig.h"

#include "voice/VoiceShaping.h"

#include <gtest/gtest.h>

namespace kavorex
{
TEST (VoiceShaping, BitReductionKeepsStepsOfTheChosenDepth)
{
    struct Case
    {
        float bits;
        int32_t shift;
    };
    const Case cases[] = { { 16.0f, 0 }, { 15.0f, 10 }, { 12.0f, 13 }, { 8.0f, 17 }, { 4.0f, 21 } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.set (kBits, c.bits);
        rig.engine.updateVoiceParams();
        const VoiceParams& p = rig.engine.voiceParams();
        ASSERT_EQ (p.bitShift, c.shift) << c.bits;
        if (c.shift == 0)
            continue;
        const int64_t step = int64_t { 1 } << c.shift;
        for (int64_t x : { int64_t { 0 }, int64_t { 1 }, int64_t { -1 }, step - 1, step, step + 1, -step - 1,
                           int64_t { 12345678 }, int64_t { -12345678 }, int64_t { (1 << 27) - 1 } })
        {
            const int64_t y = Voice::reduceBits (p, x);
            EXPECT_EQ (y % step, 0) << c.bits << " " << x;
            // An arithmetic shift rounds toward minus infinity.
            EXPECT_TRUE (y <= x && x - y < step) << c.bits << " " << x;
        }
    }
}

TEST (VoiceShaping, RateReductionIsOffAt48000AndHoldsBelow)
{
    VoiceRig rig;
    for (float rate : { 48000.0f, 47999.0f })
    {
        rig.set (kRate, rate);
        rig.engine.updateVoiceParams();
        EXPECT_EQ (rig.engine.voiceParams().rateIncrement, 0u) << rate;
    }

    rig.set (kRate, 24000.0f);
    rig.engine.updateVoiceParams();
    ASSERT_EQ (rig.engine.voiceParams().rateIncrement, 1u << 30); // a quarter of the 96 kHz internal rate
    Voice voice;
    std::vector<int64_t> held;
    for (int i = 0; i < 12; ++i)
        held.push_back (voice.reduceRate (rig.engine.voiceParams(), 100 + i));
    EXPECT_EQ (held, (std::vector<int64_t> { 0, 0, 0, 103, 103, 103, 103, 107, 107, 107, 107, 111 }));
}

// The Lo-Fi sample-and-hold belongs to the slot: a new note in a reused slot
// first repeats the value held by the slot's previous note.
TEST (VoiceShaping, LoFiHoldCarriesOverIntoAReusedSlot)
{
    VoiceRig rig;
    rig.engine.setEngineMode (2);
    rig.useSineTone();
    Voice& first = rig.play (60);
    ASSERT_EQ (&first, &rig.engine.voices()[0]);
    std::vector<int32_t> l, r;
    rig.renderVoice (first, 500, l, r);
    while (first.lofiCount < 2 || first.lofiHold == 0)
        rig.renderVoice (first, 1, l, r);
    const int64_t hold = first.lofiHold;
    const int32_t count = first.lofiCount;

    rig.engine.allSoundOff();
    Voice& second = rig.play (72);
    ASSERT_EQ (&second, &first);
    EXPECT_EQ (second.lofiHold, hold);
    EXPECT_EQ (second.lofiCount, count);

    rig.renderVoice (second, 1, l, r);
    const VoiceParams& p = rig.engine.voiceParams();
    const int64_t out = (hold * p.levelGain) >> 15; // the DC blocker starts empty, full velocity
    EXPECT_EQ (l[0], static_cast<int32_t> ((out * p.panLeft) >> 15));
}

TEST (VoiceShaping, DriveLimitsToFullScaleWithUnityGainAtZero)
{
    VoiceRig rig;
    rig.set (kDrive, 0.0f);
    rig.engine.updateVoiceParams();
    EXPECT_FALSE (rig.engine.voiceParams().driveOn);

    rig.set (kDrive, 100.0f);
    rig.engine.updateVoiceParams();
    const VoiceParams& p = rig.engine.voiceParams();
    ASSERT_TRUE (p.driveOn);
    Voice voice;
    EXPECT_EQ (voice.drive (p, 1 << 26), 1 << 24);
    EXPECT_EQ (voice.drive (p, -(1 << 26)), -(1 << 24));
    EXPECT_NEAR (static_cast<double> (voice.drive (p, 1000)), 10000.0, 2.0);
}
} // namespace kavorex
