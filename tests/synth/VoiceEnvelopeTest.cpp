#include "VoiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavorex
{
namespace
{
constexpr int64_t kFull = int64_t { 1 } << 30;

int64_t ampOf (const Voice& v)
{
    return v.ampOut;
}

// Index of the first sample of the decay stage: the attack of 0.02 ms ends after
// two samples at 96 kHz.
constexpr int kDecayStart = 2;
} // namespace

TEST (AmpEnvelope, ExponentialCurveReachesMinus60DbAtTheDecayTime)
{
    VoiceRig rig;
    rig.useSineTone();
    rig.set ({ { kAmpDecay, 100.0f }, { kAmpCurve, 50.0f } });
    Voice& voice = rig.play (60);
    const int n = rig.internalSamples (100.0);
    const auto env = rig.trace (voice, n + 10, ampOf);

    EXPECT_EQ (env[kDecayStart - 1], kFull);
    const double atDecayTime = env[kDecayStart + n - 1] / double (kFull);
    EXPECT_NEAR (20.0 * std::log10 (atDecayTime), -60.0, 0.05);
    const double halfway = env[kDecayStart + n / 2 - 1] / double (kFull);
    EXPECT_NEAR (20.0 * std::log10 (halfway), -30.0, 0.05);
}

TEST (AmpEnvelope, LinearCurveReachesZeroExactlyAtTheDecayTime)
{
    VoiceRig rig;
    rig.useSineTone();
    rig.set ({ { kAmpDecay, 100.0f }, { kAmpCurve, 0.0f } });
    Voice& voice = rig.play (60);
    const int n = rig.internalSamples (100.0);
    const auto env = rig.trace (voice, n + 10, ampOf);

    EXPECT_NEAR (env[kDecayStart + n / 2 - 1] / double (kFull), 0.5, 1e-4);
    EXPECT_GT (env[kDecayStart + n - 2], 0);
    EXPECT_EQ (env[kDecayStart + n - 1], 0);
    EXPECT_EQ (voice.ampStage, AmpStage::Finished);
}

TEST (AmpEnvelope, HoldKeepsFullLevelForTheHoldTime)
{
    for (float holdMs : { 0.0f, 10.0f, 37.5f })
    {
        VoiceRig rig;
        rig.useSineTone();
        rig.set ({ { kAmpDecay, 100.0f }, { kAmpHold, holdMs } });
        Voice& voice = rig.play (60);
        const auto env = rig.trace (voice, rig.internalSamples (200.0), ampOf);

        int firstFull = -1, lastFull = -1;
        for (int i = 0; i < static_cast<int> (env.size()); ++i)
            if (env[i] == kFull)
                lastFull = i, firstFull = firstFull < 0 ? i : firstFull;
        EXPECT_EQ (firstFull, kDecayStart - 1) << holdMs;
        EXPECT_EQ (lastFull - firstFull, rig.engine.voiceParams().holdSamples) << holdMs;
        EXPECT_LT (env[lastFull + 1], kFull) << holdMs;
    }
}

// In "Gate" mode a note-off releases from the level reached: from the attack value
// during the attack and from full level during the hold. "One Shot" ignores it.
TEST (AmpEnvelope, GateReleasesAndOneShotIgnoresNoteOff)
{
    struct Case
    {
        const char* name;
        float mode;
        float attackMs;
        float holdMs;
    };
    const Case cases[] = {
        { "gate in attack", 1.0f, 100.0f, 0.0f },
        { "gate in hold", 1.0f, 0.0f, 100.0f },
        { "gate in decay", 1.0f, 0.0f, 0.0f },
        { "one shot", 0.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        int noteOffAt = 0;
        auto run = [&c, &noteOffAt] (bool sendNoteOff, std::vector<int64_t>& env) {
            VoiceRig rig;
            rig.useSineTone();
            rig.set ({ { kAmpMode, c.mode },
                       { kAmpAttack, c.attackMs },
                       { kAmpHold, c.holdMs },
                       { kAmpDecay, 300.0f },
                       { kAmpRelease, 50.0f } });
            Voice& voice = rig.play (60);
            noteOffAt = rig.internalSamples (20.0);
            env = rig.trace (voice, noteOffAt, ampOf);
            if (sendNoteOff)
                rig.engine.noteOff (60);
            const auto after = rig.trace (voice, rig.internalSamples (60.0), ampOf);
            env.insert (env.end(), after.begin(), after.end());
            return std::make_pair (rig.engine.voiceParams(), rig.internalSamples (50.0));
        };
        std::vector<int64_t> held, released;
        run (false, held);
        const auto [p, releaseSamples] = run (true, released);
        const size_t k = static_cast<size_t> (noteOffAt);

        EXPECT_TRUE (std::equal (held.begin(), held.begin() + noteOffAt, released.begin())) << c.name;
        if (c.mode < 0.5f)
        {
            EXPECT_EQ (held, released) << c.name;
            continue;
        }
        const int64_t level = held[k - 1];
        EXPECT_EQ (released[k], (level * p.ampRelease) >> 30) << c.name;
        if (c.holdMs > 0.0f)
            EXPECT_EQ (released[k], p.ampRelease) << c.name;
        if (c.attackMs > 0.0f)
            EXPECT_LT (level, kFull / 2) << c.name;
        const double atReleaseTime = released[k + releaseSamples - 1] / double (level);
        EXPECT_NEAR (20.0 * std::log10 (atReleaseTime), -60.0, 0.05) << c.name;
    }
}
} // namespace kavorex
