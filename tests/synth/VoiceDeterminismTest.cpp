#include "VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <cstring>
#include <algorithm>

namespace kavorex
{
namespace
{
struct Event
{
    int position;
    int note;
    int velocity;
}; // velocity 0 = note-off

// A busy sound: Gate mode, "All" repeats, filters with envelopes, every reducer.
void useBusySound (VoiceRig& rig)
{
    rig.set ({ { kToneWave, 3.0f },   { kToneShape, 40.0f }, { kToneOver, 30.0f },    { kSkinLevel, 40.0f },
               { kClickType, 1.0f },  { kNoiseType, 2.0f },  { kNoiseLevel, 60.0f },  { kNoiseSweep, -3.0f },
               { kMultiCount, 4.0f }, { kMultiSpace, 7.0f }, { kMultiSpread, 80.0f }, { kMultiTarget, 1.0f },
               { kAmpMode, 1.0f },    { kAmpHold, 5.0f },    { kAmpRelease, 30.0f },  { kFiltType, 2.0f },
               { kFiltEnv, 3.0f },    { kFiltReso, 60.0f },  { kDrive, 40.0f },       { kBits, 10.0f },
               { kRate, 17000.0f },   { kPan, -30.0f } });
}

const std::vector<Event> kEvents = {
    { 0, 60, 100 },   { 300, 64, 127 }, { 700, 60, 90 }, { 701, 64, 0 },
    { 1200, 38, 60 }, { 1500, 60, 0 },  { 2300, 38, 0 }, { 2301, 72, 127 },
};

// Renders the events at fixed positions, split into host blocks by blockSize(i).
template <typename BlockSize>
std::vector<float> renderSequence (int total, BlockSize blockSize)
{
    VoiceRig rig (48000.0, 512);
    useBusySound (rig);
    std::vector<float> left (static_cast<size_t> (total)), right (static_cast<size_t> (total)), out;
    size_t next = 0;
    int done = 0, block = 0;
    while (done < total)
    {
        while (next < kEvents.size() && kEvents[next].position == done)
        {
            const auto& e = kEvents[next++];
            if (e.velocity > 0)
                rig.engine.noteOn (e.note, e.velocity);
            else
                rig.engine.noteOff (e.note);
        }
        int n = std::min (blockSize (block++), total - done);
        if (next < kEvents.size())
            n = std::min (n, kEvents[next].position - done);
        rig.engine.render (left.data() + done, right.data() + done, n);
        done += n;
    }
    out = left;
    out.insert (out.end(), right.begin(), right.end());
    return out;
}
} // namespace

TEST (VoiceDeterminism, FreshEnginesRenderBitIdenticalOutput)
{
    const auto a = renderSequence (6000, [] (int) { return 256; });
    const auto b = renderSequence (6000, [] (int) { return 256; });
    ASSERT_EQ (a.size(), b.size());
    EXPECT_EQ (0, std::memcmp (a.data(), b.data(), a.size() * sizeof (float)));
    double energy = 0.0;
    for (float s : a)
        energy += std::fabs (s);
    EXPECT_GT (energy, 1.0);
}

TEST (VoiceDeterminism, OutputDoesNotDependOnTheHostBlockSize)
{
    const auto reference = renderSequence (6000, [] (int) { return 512; });
    std::mt19937 random (7);
    std::vector<int> randomSizes;
    for (int i = 0; i < 10000; ++i)
        randomSizes.push_back (1 + static_cast<int> (random() % 512));

    const auto single = renderSequence (6000, [] (int) { return 1; });
    const auto odd = renderSequence (6000, [] (int) { return 37; });
    const auto mixed = renderSequence (6000, [&randomSizes] (int i) { return randomSizes[static_cast<size_t> (i)]; });
    EXPECT_EQ (0, std::memcmp (reference.data(), single.data(), reference.size() * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (reference.data(), odd.data(), reference.size() * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (reference.data(), mixed.data(), reference.size() * sizeof (float)));
}

// Every parameter at its extremes (and values no host should send) still gives
// finite output and a voice bus inside the saturation limits.
TEST (VoiceDeterminism, ExtremeParametersStayFiniteAndBounded)
{
    std::mt19937 random (1234);
    const float odd[] = { NAN, INFINITY, -INFINITY, 1e30f, -1e30f };
    for (double rate : { 8000.0, 44100.0, 96000.0, 192000.0 })
    {
        for (int trial = 0; trial < 12; ++trial)
        {
            VoiceRig rig (rate, 256);
            for (int i = 0; i <= kPan; ++i)
            {
                const auto& spec = kParamSpecs[i];
                const unsigned pick = random() % 8;
                rig.set (i, pick < 3    ? spec.min
                            : pick < 6  ? spec.max
                            : pick == 6 ? odd[random() % 5]
                                        : spec.defaultValue);
            }
            rig.engine.setEngineMode (trial % 3);
            rig.engine.setModWheel (trial % 2 == 0 ? 127 : 0);
            rig.engine.setPitchWheel (trial % 4 < 2 ? 0 : 16383);

            std::vector<float> left (256), right (256);
            for (int note : { 0, 127, 60, 127, 0 })
                rig.engine.noteOn (note, 1 + static_cast<int> (random() % 127));
            for (int block = 0; block < 40; ++block)
            {
                if (block == 20)
                    for (int note : { 0, 60, 127 })
                        rig.engine.noteOff (note);
                rig.engine.render (left.data(), right.data(), 256);
                for (int i = 0; i < 256; ++i)
                {
                    ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << rate << " trial " << trial;
                    ASSERT_LE (std::fabs (left[i]), 8.0f * 2.0f);
                    ASSERT_LE (std::fabs (right[i]), 8.0f * 2.0f);
                }
            }

            // The voice bus itself, without the decimator: saturated, never wrapped.
            for (auto& voice : rig.engine.voices())
            {
                std::vector<int32_t> l, r;
                rig.renderVoice (voice, 512, l, r);
                for (size_t i = 0; i < l.size(); ++i)
                {
                    ASSERT_LE (std::abs (l[i]), (1 << 27) - 1);
                    ASSERT_LE (std::abs (r[i]), (1 << 27) - 1);
                }
            }
        }
    }
}
} // namespace kavorex
