#include "EngineTestUtils.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
SynthEngine& defaultEngine (SynthEngine& engine, double rate)
{
    engine.prepare (rate, 512);
    engine.updateVoiceParams();
    return engine;
}
} // namespace

TEST (UpdateVoiceParams, DefaultsAt48kHzGiveTheDocumentedIntegers)
{
    SynthEngine engine;
    const VoiceParams& p = defaultEngine (engine, 48000).voiceParams(); // internal rate 96 kHz

    EXPECT_FALSE (engine.voiceParamsPending());
    EXPECT_EQ (p.wave, 2);
    EXPECT_EQ (p.basePitch, 253987);
    EXPECT_EQ (p.keyTrack, 65536);
    EXPECT_EQ (p.pitchIncrementBase, 365779u);
    EXPECT_EQ (p.ampDecay, 1073548687);
    EXPECT_EQ (p.ampDecayStep, 27962);
    EXPECT_EQ (p.driveGain, 21251140);
    EXPECT_TRUE (p.driveOn);
    EXPECT_EQ (p.bitShift, 0);
    EXPECT_EQ (p.rateIncrement, 0u);
    EXPECT_EQ (p.multiSpacing, 960);
    EXPECT_EQ (p.holdSamples, 0);
    EXPECT_EQ (p.panLeft, 32734);
    EXPECT_EQ (p.panRight, 32734);
    EXPECT_EQ (p.levelGain, 26214);
    EXPECT_EQ (p.stepCount, 24);
    EXPECT_EQ (p.modeHoldSamples, 4);
}

TEST (UpdateVoiceParams, ModWheelToPitchRaisesAnOctaveAndTheBendWheelLowersTwoSemitones)
{
    SynthEngine engine;
    defaultEngine (engine, 48000);
    const int32_t basePitch = engine.voiceParams().basePitch;
    const int32_t noisePitch = engine.voiceParams().noisePitch;

    engine.setParameter (kModDest, 1.0f); // "Pitch"
    engine.setParameter (kModAmount, 100.0f);
    engine.setModWheel (127);
    engine.updateVoiceParams();
    EXPECT_EQ (engine.voiceParams().basePitch - basePitch, 65536);
    EXPECT_EQ (engine.voiceParams().noisePitch, noisePitch);

    engine.setModWheel (0);
    engine.setBendRange (2);
    engine.setPitchWheel (0); // -1
    engine.updateVoiceParams();
    EXPECT_EQ (engine.voiceParams().basePitch - basePitch, -10922);  // trunc(-2/12 octave)
    EXPECT_EQ (engine.voiceParams().noisePitch - noisePitch, -5461); // scaled by noiseTrack 50 %
}

TEST (UpdateVoiceParams, ModulationDestinations)
{
    struct Case
    {
        float dest;
        float amount;
        int32_t VoiceParams::*field;
        int32_t expected;
    };
    const Case cases[] = {
        { 0, 100, &VoiceParams::bendDepth, int32_t (12.0 * 2 / 12 * 65536) }, // bend doubled
        { 5, 100, &VoiceParams::driveGain, 111848106 },                       // drive past 100 %
        { 5, -100, &VoiceParams::driveGain, 11184810 },                       // drive below 0
        { 6, 100, &VoiceParams::bitShift, 19 },                               // 16 - 10 bits
        { 6, 100 * 1.3f, &VoiceParams::bitShift, 21 },                        // below 4 bits
    };
    for (const auto& c : cases)
    {
        SynthEngine engine;
        defaultEngine (engine, 48000);
        engine.setParameter (kModDest, c.dest);
        engine.setParameter (kModAmount, std::min (c.amount, 100.0f));
        engine.setModWheel (127);
        if (c.amount > 100.0f)
            engine.setParameter (kBits, 12.0f); // 12 - 10 = 2 bits
        engine.updateVoiceParams();
        EXPECT_EQ (engine.voiceParams().*c.field, c.expected) << "destination " << c.dest;
    }
}

TEST (UpdateVoiceParams, RateReductionAndBitsThresholds)
{
    SynthEngine engine;
    defaultEngine (engine, 48000);
    engine.setParameter (kRate, 47999.0f);
    engine.setParameter (kBits, 15.0f);
    engine.updateVoiceParams();
    EXPECT_EQ (engine.voiceParams().rateIncrement, 0u);
    EXPECT_EQ (engine.voiceParams().bitShift, 10);

    engine.setParameter (kRate, 12000.0f);
    engine.setParameter (kBits, 4.0f);
    engine.updateVoiceParams();
    EXPECT_EQ (engine.voiceParams().rateIncrement, 536870912u); // 12000 / 96000 of a cycle
    EXPECT_EQ (engine.voiceParams().bitShift, 21);
}

TEST (UpdateVoiceParams, WildValuesStayInRange)
{
    SynthEngine engine;
    defaultEngine (engine, 8000);
    for (int i = 0; i < kNumParams; ++i)
        engine.setParameter (i, std::numeric_limits<float>::quiet_NaN());
    engine.updateVoiceParams();
    SynthEngine reference;
    defaultEngine (reference, 8000);
    // A NaN reads as the default.
    EXPECT_EQ (engine.voiceParams().basePitch, reference.voiceParams().basePitch);

    for (int i = 0; i < kNumParams; ++i)
        engine.setParameter (i, 1.0e30f);
    engine.updateVoiceParams();
    EXPECT_GT (engine.voiceParams().triPeak, 0u);
}

// The voice steps its envelopes with unsigned vector multiplies, exact only
// while every level, decay multiplier and blend weight lies in 0..2^30 (the
// weights in 0..32768): every setting at every rate must keep them there.
TEST (UpdateVoiceParams, EnvelopeMultipliersAndCurvesStayWhereTheUnsignedStepsAreExact)
{
    constexpr int32_t kUnity = 1 << 30;
    for (const double rate : { 8000.0, 44100.0, 192000.0, 384000.0 })
        for (const int setting : { 0, 1, 2 }) // every parameter at its minimum, maximum, default
        {
            SynthEngine engine;
            engine.prepare (rate, 512);
            for (int i = 0; i < kNumParams; ++i)
            {
                const ParamSpec& spec = kParamSpecs[i];
                engine.setParameter (i, setting == 0 ? spec.min : setting == 1 ? spec.max : spec.defaultValue);
            }
            engine.updateVoiceParams();
            const VoiceParams& p = engine.voiceParams();
            SCOPED_TRACE (testing::Message() << "rate " << rate << ", setting " << setting);
            for (const int32_t multiplier : { p.ampDecay, p.ampDecaySlow, p.ampRelease, p.noiseDecay, p.burstDecay,
                                              p.clickDecay, p.sweepDecay, p.filterEnvDecay, p.bendDecay })
            {
                EXPECT_GE (multiplier, 0);
                EXPECT_LE (multiplier, kUnity);
            }
            for (const int32_t curve : { p.ampCurve, p.bendCurve })
            {
                EXPECT_GE (curve, 0);
                EXPECT_LE (curve, 32768);
            }
        }
}
} // namespace kavorex
