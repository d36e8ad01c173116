#include "../SimdLevels.h"
#include "VoiceTestRig.h"

#include "voice/Oscillator.h"
#include "dsp/Tables.h"
#include "voice/VoiceMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kavorex
{
namespace
{
// Frequency from the rising zero crossings, interpolated between samples.
// The first samples are skipped while the DC blocker settles.
double measureFrequency (const std::vector<int32_t>& x, double rate, size_t skip)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = skip + 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0 && x[i] >= 0)
        {
            const double t = static_cast<double> (i - 1) + static_cast<double> (-x[i - 1]) / (x[i] - x[i - 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}
} // namespace

TEST (VoiceTone, SinePitchFollowsNoteAndKeyTrack)
{
    struct Case
    {
        float pitchHz;
        int note;
        float trackPercent;
    };
    const Case cases[] = {
        { 120.0f, 60, 100.0f }, { 120.0f, 72, 100.0f }, { 120.0f, 48, 100.0f }, { 120.0f, 72, 50.0f },
        { 120.0f, 84, 0.0f },   { 440.0f, 67, 100.0f }, { 1000.0f, 36, 25.0f },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.useSineTone();
        rig.set ({ { kTonePitch, c.pitchHz }, { kToneTrack, c.trackPercent } });
        Voice& voice = rig.play (c.note);
        const auto out = rig.renderVoiceLeft (voice, rig.internalSamples (1000.0));

        const double expected = c.pitchHz * std::exp2 (c.trackPercent / 100.0 * (c.note - 60) / 12.0);
        const double measured =
            measureFrequency (out, rig.engine.internalSampleRate(), static_cast<size_t> (rig.internalSamples (100.0)));
        EXPECT_NEAR (measured / expected, 1.0, 5e-5)
            << c.pitchHz << " Hz, note " << c.note << ", track " << c.trackPercent;
    }
}

TEST (VoiceTone, PitchIncrementIsLimitedToHalfTheRate)
{
    const auto& tables = sharedTables();
    const uint32_t base = 398150; // about 8.18 Hz at 88.2 kHz
    EXPECT_EQ (pitchToIncrement (tables.exp2, 0, base), (uint64_t { tables.exp2[0] } * base) >> 30);
    EXPECT_EQ (pitchToIncrement (tables.exp2, 3 * 65536, base), (uint64_t { tables.exp2[0] } * base) >> 27);
    EXPECT_EQ (pitchToIncrement (tables.exp2, 13 * 65536, base), kMaxIncrement);
    EXPECT_EQ (pitchToIncrement (tables.exp2, 31 * 65536 + 12345, base), kMaxIncrement);
    EXPECT_EQ (pitchToIncrement (tables.exp2, INT32_MAX, base), kMaxIncrement);

    // Two tones far above the internal Nyquist frequency sound the same: both sit at the limit.
    auto renderTop = [] (float pitchHz) {
        VoiceRig rig;
        rig.useSineTone();
        rig.set ({ { kToneWave, 3.0f }, { kTonePitch, pitchHz }, { kToneTrack, 100.0f } });
        Voice& voice = rig.play (127);
        return rig.renderVoiceLeft (voice, 2000);
    };
    const auto a = renderTop (1500.0f);
    const auto b = renderTop (2000.0f);
    EXPECT_EQ (a, b);
    int64_t energy = 0;
    for (int32_t s : a)
        energy += std::llabs (s);
    EXPECT_GT (energy, 0);
}

// A pitch past the exponent table's reach (set by hand: no setting gets that
// high) takes the scalar conversion inside the tone's vector blocks, also when
// the bend carries it across that edge within a block.
TEST (VoiceTone, PitchesPastTheTableRenderAlikeOnEveryPath)
{
    const auto render = [] (SimdLevel path) {
        const SimdLevelScope scope (path);
        VoiceRig rig;
        rig.useSineTone();
        rig.set ({ { kBendAmount, 24.0f }, { kBendTime, 30.0f } });
        rig.engine.updateVoiceParams();
        rig.engine.voiceParamsForTesting().basePitch = 29 * 65536; // two octaves of bend reach octave 31
        Voice& voice = rig.play (60);
        return rig.renderVoiceLeft (voice, 6000);
    };
    const auto reference = render (SimdLevel::Scalar);
    for (SimdLevel path : runnableSimdLevels())
        EXPECT_EQ (render (path), reference) << simdLevelName (path);
}

TEST (VoiceTone, SteppedAtFullShapeHasSixLevels)
{
    VoiceRig rig;
    rig.set ({ { kToneWave, 5.0f }, { kToneShape, 100.0f } });
    rig.engine.updateVoiceParams();
    const auto& p = rig.engine.voiceParams();
    ASSERT_EQ (p.stepCount, 4);

    std::set<int32_t> levels;
    for (uint64_t x = 0; x < 0x100000000ull; x += 0x10000)
        levels.insert (oscillator (p, sharedTables().sine, static_cast<uint32_t> (x), 0x10000));
    const int32_t h = 1 << 23;
    EXPECT_EQ (levels, (std::set<int32_t> { -3 * h, -2 * h, -h, 0, h, 2 * h }));
}

TEST (VoiceTone, HardPanGivesThreeDecibelsOnOneSide)
{
    auto render = [] (float pan, std::vector<int32_t>& left, std::vector<int32_t>& right) {
        VoiceRig rig;
        rig.useSineTone();
        rig.set (kPan, pan);
        Voice& voice = rig.play (60);
        rig.renderVoice (voice, 4000, left, right);
        return rig.engine.voiceParams();
    };
    std::vector<int32_t> centreL, centreR, hardL, hardR, rightL, rightR;
    const auto centre = render (0.0f, centreL, centreR);
    const auto hard = render (-100.0f, hardL, hardR);
    render (100.0f, rightL, rightR);

    EXPECT_EQ (centre.panLeft, 32734);
    EXPECT_EQ (centre.panRight, 32734);
    EXPECT_EQ (hard.panLeft, 46294);
    EXPECT_EQ (hard.panRight, 0);
    EXPECT_EQ (centreL, centreR);
    EXPECT_EQ (hardL, rightR);
    for (size_t i = 0; i < hardL.size(); ++i)
    {
        EXPECT_EQ (hardR[i], 0);
        if (std::abs (centreL[i]) > 1000000)
            EXPECT_NEAR (static_cast<double> (hardL[i]) / centreL[i], 46294.0 / 32734.0, 1e-4) << i;
    }
}
} // namespace kavorex
