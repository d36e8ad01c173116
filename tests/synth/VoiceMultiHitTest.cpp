#include "VoiceTestRig.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
constexpr int32_t kFull = 1 << 30;

int32_t decayed (int32_t value, int32_t multiplier)
{
    return static_cast<int32_t> ((int64_t { value } * multiplier) >> 30);
}

// Sample indices (from the note start) at which a repeat fired.
std::vector<int> repeatTimes (VoiceRig& rig, Voice& voice, int count)
{
    const auto hits = rig.trace (voice, count, [] (const Voice& v) { return v.hitsLeft; });
    std::vector<int> times;
    int64_t previous = rig.engine.voiceParams().multiCount - 1;
    for (int i = 0; i < count; ++i)
    {
        if (hits[i] < previous)
            times.push_back (i);
        previous = hits[i];
    }
    return times;
}
} // namespace

TEST (MultiHit, CountsAndIntervalsFollowSpacingAndSpread)
{
    for (int count : { 1, 2, 8 })
    {
        VoiceRig rig;
        rig.set ({ { kMultiCount, float (count) }, { kMultiSpace, 10.0f }, { kMultiSpread, 100.0f } });
        Voice& voice = rig.play (60);
        const auto times = repeatTimes (rig, voice, rig.internalSamples (200.0));
        ASSERT_EQ (static_cast<int> (times.size()), count - 1);
        EXPECT_TRUE (voice.lastHit);

        const int spacing = rig.engine.voiceParams().multiSpacing;
        ASSERT_EQ (spacing, 960);
        if (count > 1)
        {
            // The first interval comes from the seventh seed of the note start.
            const int64_t r = static_cast<int64_t> (noteSeeds (1)[6] >> 17) - 16384;
            const int64_t first = spacing + ((((r * spacing) >> 15) * 32768) >> 15);
            EXPECT_EQ (times[0], first - 1);
        }
        for (size_t i = 1; i < times.size(); ++i)
        {
            const int interval = times[i] - times[i - 1];
            EXPECT_GE (interval, spacing / 2) << i;
            EXPECT_LE (interval, spacing + spacing / 2) << i;
        }
    }
}

TEST (MultiHit, NoIntervalIsShorterThanOneSample)
{
    VoiceRig rig;
    rig.set ({ { kMultiCount, 8.0f }, { kMultiSpread, 100.0f } });
    rig.engine.updateVoiceParams();
    rig.engine.voiceParamsForTesting().multiSpacing = 1; // shortest spacing; full spread would pull it to 0
    Voice& voice = rig.play (60);
    EXPECT_EQ (repeatTimes (rig, voice, 20), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
}

// "Noise" repeats restart the noise envelope and the sweep; "All" also restarts
// the click, the pitch bend, the filter envelope and the amplitude attack.
TEST (MultiHit, NoiseAndAllRetriggerTheirStages)
{
    for (float target : { 0.0f, 1.0f })
    {
        VoiceRig rig;
        rig.set ({ { kMultiCount, 2.0f },
                   { kMultiSpace, 20.0f },
                   { kMultiSpread, 0.0f },
                   { kMultiTarget, target },
                   { kClickLevel, 50.0f },
                   { kClickDecay, 30.0f },
                   { kBendAmount, 12.0f },
                   { kBendTime, 200.0f },
                   { kFiltType, 1.0f },
                   { kFiltEnv, 2.0f },
                   { kNoiseSweep, 2.0f },
                   { kAmpAttack, 5.0f } });
        Voice& voice = rig.play (60);
        const VoiceParams& p = rig.engine.voiceParams();
        const int repeatAt = p.multiSpacing - 1;

        std::vector<int32_t> l, r;
        rig.renderVoice (voice, repeatAt, l, r);
        const Voice before = voice;
        rig.renderVoice (voice, 1, l, r);

        EXPECT_EQ (voice.hitsLeft, 0);
        EXPECT_EQ (voice.noiseStage, NoiseStage::Attack);
        EXPECT_EQ (voice.sweepEnv, decayed (kFull, p.sweepDecay));
        if (target > 0.5f)
        {
            EXPECT_EQ (voice.clickEnv, decayed (kFull, p.clickDecay));
            EXPECT_EQ (voice.filterEnv, decayed (kFull, p.filterEnvDecay));
            EXPECT_EQ (voice.bendLin, kFull - p.bendStep);
            EXPECT_EQ (voice.bendExp, decayed (kFull, p.bendDecay));
            EXPECT_EQ (voice.ampStage, AmpStage::Attack);
            EXPECT_EQ (voice.ampOut, before.ampLin + p.ampAttackStep); // the attack goes on from the linear part
        }
        else
        {
            EXPECT_EQ (voice.clickEnv, decayed (before.clickEnv, p.clickDecay));
            EXPECT_EQ (voice.filterEnv, decayed (before.filterEnv, p.filterEnvDecay));
            EXPECT_EQ (voice.bendExp, decayed (before.bendExp, p.bendDecay));
            EXPECT_EQ (voice.ampStage, AmpStage::Decay);
        }
    }
}
} // namespace kavorex
