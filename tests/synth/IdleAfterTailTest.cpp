// An engine that has played goes idle again: once the reverb's tail has ended,
// silent blocks are skipped, and the next note sounds exactly as it does in a
// fresh instance.

#include "synth/SynthEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kavorex
{
namespace
{
constexpr int kBlock = 480;

void configure (SynthEngine& engine, int reverbType)
{
    engine.prepare (48000.0, 512);
    engine.setParameter (kRevOn, 1.0f);
    engine.setParameter (kRevType, static_cast<float> (reverbType));
    engine.setParameter (kRevColor, 0.0f); // the colour's modulation phases run on through silence
}

std::vector<float> renderSeconds (SynthEngine& engine, double seconds)
{
    std::vector<float> out, left (kBlock), right (kBlock);
    for (int done = 0; done < static_cast<int> (seconds * 48000.0); done += kBlock)
    {
        engine.render (left.data(), right.data(), kBlock);
        out.insert (out.end(), left.begin(), left.end());
        out.insert (out.end(), right.begin(), right.end());
    }
    return out;
}
} // namespace

TEST (IdleAfterTail, EveryReverbTypeLetsTheEngineIdleAndTheNextNoteSoundsAsInAFreshInstance)
{
    for (int type = 0; type <= 6; ++type)
    {
        SCOPED_TRACE (testing::Message() << "reverb type " << type);
        SynthEngine played;
        configure (played, type);
        played.noteOn (60, 110);
        double idleAfter = 0.0;
        std::vector<float> left (kBlock), right (kBlock);
        while (played.skippedSilentCalls() == 0 && idleAfter < 10.0)
        {
            played.render (left.data(), right.data(), kBlock);
            idleAfter += kBlock / 48000.0;
        }
        std::printf ("reverb type %d: idle %.2f s after the hit\n", type, idleAfter);
        EXPECT_LT (idleAfter, 6.0); // the default decay of 1.5 s

        played.restartNoteSeeds();
        played.noteOn (60, 110);
        const auto again = renderSeconds (played, 1.0);

        SynthEngine fresh;
        configure (fresh, type);
        fresh.noteOn (60, 110);
        const auto first = renderSeconds (fresh, 1.0);
        ASSERT_EQ (again.size(), first.size());
        EXPECT_EQ (0, std::memcmp (again.data(), first.data(), again.size() * sizeof (float)));
    }
}
} // namespace kavorex
