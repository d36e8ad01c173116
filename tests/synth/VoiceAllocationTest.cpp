#include "EngineTestUtils.h"

#include <gtest/gtest.h>

namespace kavorex
{
TEST (EngineFrame, OversamplesBelow70kHzOnly)
{
    const struct
    {
        double rate;
        int oversampling;
    } cases[] = { { 8000, 2 },  { 44100, 2 }, { 48000, 2 },  { 69999, 2 },
                  { 70000, 1 }, { 96000, 1 }, { 192000, 1 }, { 384000, 1 } };
    for (const auto& c : cases)
    {
        SynthEngine engine;
        EXPECT_EQ (engine.oversamplingFactor(), 2);
        EXPECT_EQ (engine.internalSampleRate(), 88200.0);
        engine.prepare (c.rate, 512);
        EXPECT_EQ (engine.oversamplingFactor(), c.oversampling) << c.rate;
        EXPECT_EQ (engine.internalSampleRate(), c.rate * c.oversampling) << c.rate;
        EXPECT_EQ (engine.hostSampleRate(), c.rate);
        // 4 ms fade at the internal rate
        EXPECT_EQ (engine.voices()[0].fadeStep, std::max (1, int (32768.0 / (c.rate * c.oversampling * 0.004))));
    }
}

TEST (EngineFrame, SameNoteChokesWithAFourMillisecondFade)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    engine.setPolyphony (16);
    engine.noteOn (60, 100);
    renderHostSamples (engine, 10);
    engine.noteOn (60, 100);

    EXPECT_TRUE (engine.voices()[0].active);
    EXPECT_TRUE (engine.voices()[0].fading);
    EXPECT_TRUE (engine.voices()[1].active);
    EXPECT_FALSE (engine.voices()[1].fading);
    EXPECT_EQ (engine.voices()[1].note, 60);

    renderHostSamples (engine, 150); // 3.1 ms: still fading
    EXPECT_TRUE (engine.voices()[0].active);
    renderHostSamples (engine, 60); // past 4 ms
    EXPECT_FALSE (engine.voices()[0].active);
    EXPECT_TRUE (engine.voices()[1].active);
}

TEST (EngineFrame, VoiceLimitFadesTheOldestSoundingVoice)
{
    for (int limit : { 1, 3 })
    {
        SynthEngine engine;
        prepareEngine (engine, 48000);
        engine.setPolyphony (limit);
        for (int n = 0; n < limit; ++n)
        {
            engine.noteOn (60 + n, 100);
            renderHostSamples (engine, 4);
        }
        engine.noteOn (80, 100);
        EXPECT_TRUE (engine.voices()[0].fading) << limit;
        for (int v = 1; v <= limit; ++v)
            EXPECT_FALSE (engine.voices()[v].fading) << limit << " voice " << v;
        EXPECT_EQ (engine.voices()[limit].note, 80);
    }
}

TEST (EngineFrame, LoweringPolyphonyDoesNotCutSoundingVoices)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    engine.setPolyphony (8);
    for (int n = 0; n < 6; ++n)
        engine.noteOn (40 + n, 100);
    engine.setPolyphony (2);
    renderHostSamples (engine, 64);
    EXPECT_EQ (activeVoiceCount (engine), 6);
}

TEST (EngineFrame, WithAllSlotsBusyTheOldestRestartsAtOnce)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    engine.setPolyphony (16);
    for (int n = 0; n < SynthEngine::kNumVoices; ++n)
    {
        engine.noteOn (30 + n, 100);
        renderHostSamples (engine, 1);
    }
    ASSERT_EQ (activeVoiceCount (engine), SynthEngine::kNumVoices);

    engine.noteOn (100, 90);
    const Voice& restarted = engine.voices()[0];
    EXPECT_TRUE (restarted.active);
    EXPECT_FALSE (restarted.fading);
    EXPECT_EQ (restarted.note, 100);
    EXPECT_EQ (restarted.age, 0u);
    EXPECT_EQ (restarted.fadeGain, 32768);
    EXPECT_TRUE (restarted.monitored);
    EXPECT_EQ (activeVoiceCount (engine), SynthEngine::kNumVoices);
}

TEST (EngineFrame, NoteStartsAreSeededFromTheNoteCounter)
{
    SynthEngine engine;
    prepareEngine (engine, 44100);
    EXPECT_EQ (engine.noteCounterNow(), 1u);
    engine.noteOn (60, 127);
    EXPECT_EQ (engine.noteCounterNow(), 2u);
    // seed 2 * 0x9E3779B1 + 1, seven xorshift steps: x7 seeds the noise generator
    EXPECT_EQ (engine.voices()[0].rng, 0x685bac5du);
    EXPECT_EQ (engine.voices()[0].velocity, 32768);
    EXPECT_EQ (engine.voices()[0].keyOffset, 0);

    engine.noteOn (61, 1);
    EXPECT_EQ (engine.voices()[1].velocity, 258); // 32768 / 127, truncated
    EXPECT_NE (engine.voices()[1].rng, engine.voices()[0].rng);
}

TEST (EngineFrame, NoteOffMarksEveryVoiceOfTheNoteIncludingFadingOnes)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    engine.setPolyphony (16);
    engine.noteOn (50, 100);
    engine.noteOn (50, 100); // chokes the first
    engine.noteOn (51, 100);
    engine.noteOff (50);
    EXPECT_TRUE (engine.voices()[0].released);
    EXPECT_TRUE (engine.voices()[1].released);
    EXPECT_FALSE (engine.voices()[2].released);
}

TEST (EngineFrame, AllSoundOffSilencesEveryVoiceAtOnce)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    for (int n = 0; n < 10; ++n)
        engine.noteOn (40 + n, 100);
    engine.allSoundOff();
    EXPECT_EQ (activeVoiceCount (engine), 0);
}

TEST (EngineFrame, MonitorValuesFollowTheLatestHit)
{
    SynthEngine engine;
    EXPECT_EQ (engine.monitor().lastNote.load(), 60);
    EXPECT_EQ (engine.monitor().lastVelocity.load(), 100);
    prepareEngine (engine, 48000);
    engine.noteOn (36, 127);
    engine.noteOn (42, 64);
    EXPECT_EQ (engine.monitor().triggerCount.load(), 2);
    EXPECT_EQ (engine.monitor().lastNote.load(), 42);
    EXPECT_EQ (engine.monitor().lastVelocity.load(), 64);
    EXPECT_FALSE (engine.voices()[0].monitored);
    EXPECT_TRUE (engine.voices()[1].monitored);

    engine.allSoundOff();
    renderHostSamples (engine, 16);
    EXPECT_EQ (engine.monitor().envAmp.load(), 0.0f);
    EXPECT_EQ (engine.monitor().peakVoice.load(), 0.0f);
}

TEST (EngineFrame, WheelsMapTheirMidiRangesAndRaiseTheVoiceFlag)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    renderHostSamples (engine, 1);
    ASSERT_FALSE (engine.voiceParamsPending());

    EXPECT_EQ (engine.setPitchWheel (0), -1.0f);
    EXPECT_TRUE (engine.voiceParamsPending());
    EXPECT_EQ (engine.setPitchWheel (16383), 8191.0f / 8192.0f);
    EXPECT_EQ (engine.setPitchWheel (8192), 0.0f);
    renderHostSamples (engine, 1);
    EXPECT_EQ (engine.setPitchWheel (8192), 0.0f);
    EXPECT_FALSE (engine.voiceParamsPending()); // no change, no recomputation

    EXPECT_EQ (engine.setModWheel (127), 1.0f);
    EXPECT_TRUE (engine.voiceParamsPending());
    EXPECT_EQ (engine.currentModWheel(), 1.0f);
}

TEST (EngineFrame, ParameterReadInRaisesBothFlagsOnlyOnChange)
{
    SynthEngine engine;
    prepareEngine (engine, 48000);
    renderHostSamples (engine, 1);
    float values[kNumParams];
    std::copy (engine.parameterValues(), engine.parameterValues() + kNumParams, values);

    engine.readParameters (values);
    EXPECT_FALSE (engine.voiceParamsPending());
    EXPECT_FALSE (engine.effectParamsPending());

    values[kRevAmount] = 33.0f;
    engine.readParameters (values);
    EXPECT_TRUE (engine.voiceParamsPending());
    EXPECT_TRUE (engine.effectParamsPending());
    renderHostSamples (engine, 1);

    values[kTonePitch] = std::numeric_limits<float>::quiet_NaN();
    engine.readParameters (values);
    EXPECT_TRUE (engine.voiceParamsPending());
    renderHostSamples (engine, 1);
    engine.readParameters (values); // a NaN never compares equal
    EXPECT_TRUE (engine.voiceParamsPending());
}

TEST (EngineFrame, RendersNothingBeyondItsCapacityAndNothingBeforePrepare)
{
    SynthEngine unprepared;
    float left[4] = { 1, 1, 1, 1 }, right[4] = { 1, 1, 1, 1 };
    unprepared.render (left, right, 4); // capacity 0: writes nothing, must not crash
    EXPECT_EQ (left[0], 1.0f);
}
} // namespace kavorex
