#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

TEST (Processor, AnswersTheHostsQuestions)
{
    KavorexProcessor processor;
    EXPECT_EQ (processor.getName(), "Kavorex");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 3.0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), kNumOutputs); // Main, then the kit's Out 2 .. Out 16
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBlockCapacity(), 0);

    auto layout = processor.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout));
}

TEST (Processor, PrepareSizesTheEngineAtLeast512)
{
    KavorexProcessor processor;
    processor.prepareToPlay (96000, 64);
    EXPECT_EQ (processor.getBlockCapacity(), 512);
    EXPECT_EQ (processor.engine().oversamplingFactor(), 1);
    processor.prepareToPlay (44100, 4096);
    EXPECT_EQ (processor.getBlockCapacity(), 4096);
    EXPECT_EQ (processor.engine().internalSampleRate(), 88200.0);
}

TEST (Processor, MidiPositionsAreClampedToTheBlock)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), -5);
    midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 16);
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 1000);
    renderBlock (processor, 2, 64, midi);

    // ages count internal samples (twice the host rate here)
    EXPECT_EQ (processor.engine().voices()[0].note, 40);
    EXPECT_EQ (processor.engine().voices()[0].age, 128u); // before anything was rendered
    EXPECT_EQ (processor.engine().voices()[1].age, 96u);  // at sample 16
    EXPECT_EQ (processor.engine().voices()[2].note, 70);
    EXPECT_EQ (processor.engine().voices()[2].age, 0u); // after the whole block
}

TEST (Processor, NoteEventsControllersAndWheelsOnAnyChannel)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 62, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (9, 60, (juce::uint8) 0), 4); // velocity 0 = note-off
    midi.addEvent (juce::MidiMessage::pitchWheel (16, 0), 5);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, 127), 6);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 0), 7); // ignored
    renderBlock (processor, 2, 128, midi);

    EXPECT_TRUE (processor.engine().voices()[0].released);
    EXPECT_FALSE (processor.engine().voices()[1].released);
    EXPECT_EQ (processor.engineSettings().pitchWheel.load(), -1.0f);
    EXPECT_EQ (processor.engineSettings().modWheel.load(), 1.0f);
    EXPECT_TRUE (processor.engine().voices()[1].active);

    for (int controller : { 120, 123 })
    {
        juce::MidiBuffer more;
        more.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
        more.addEvent (juce::MidiMessage::controllerEvent (16, controller, 0), 10);
        renderBlock (processor, 2, 128, more);
        for (const auto& voice : processor.engine().voices())
            EXPECT_FALSE (voice.active) << "controller " << controller;
    }
}

TEST (Processor, ReadsParametersAndSettingsEveryBlock)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000, 128);
    renderBlock (processor, 2, 16);
    setPlainValue (processor, "tonePitch", 440.0f);
    processor.setEngineMode (2);
    processor.setPolyphony (40);
    processor.setBendRange (12);
    renderBlock (processor, 2, 16);
    EXPECT_NEAR (processor.engine().parameterValues()[kTonePitch], 440.0f, 1e-3f);
    EXPECT_EQ (processor.engine().currentEngineMode(), 2);
    EXPECT_EQ (processor.engine().currentPolyphony(), 16);
    EXPECT_EQ (processor.engine().currentBendRange(), 12);
    EXPECT_EQ (processor.engine().voiceParams().engineMode, 2);
}

namespace
{
juce::MidiBuffer someHits()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 3);
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 90), 700);
    midi.addEvent (juce::MidiMessage::noteOn (1, 42, (juce::uint8) 60), 1500);
    return midi;
}
} // namespace

TEST (Processor, MonoOutputIsTheAverageOfBothChannels)
{
    KavorexProcessor stereo, mono;
    auto layout = mono.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (mono.setBusesLayout (layout));
    stereo.prepareToPlay (48000, 2048);
    mono.prepareToPlay (48000, 2048);

    const auto s = renderBlock (stereo, 2, 2048, someHits());
    const auto m = renderBlock (mono, 1, 2048, someHits());
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (m.getSample (0, i), (s.getSample (0, i) + s.getSample (1, i)) * 0.5f) << i;
}

TEST (Processor, BlocksLargerThanTheCapacityRenderWithoutAGap)
{
    KavorexProcessor whole, split;
    whole.prepareToPlay (44100, 256); // capacity 512, host sends 2048 anyway
    split.prepareToPlay (44100, 256);
    const auto big = renderBlock (whole, 2, 2048, someHits());

    juce::AudioBuffer<float> pieces (2, 2048);
    const auto midi = someHits();
    for (int start = 0; start < 2048; start += 256)
    {
        juce::MidiBuffer part;
        part.addEvents (midi, start, 256, -start);
        auto block = renderBlock (split, 2, 256, part);
        for (int ch = 0; ch < 2; ++ch)
            pieces.copyFrom (ch, start, block, ch, 0, 256);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (big.getSample (ch, i), pieces.getSample (ch, i)) << ch << " " << i;
}

TEST (Processor, ProcessingBeforePrepareIsSilent)
{
    KavorexProcessor processor;
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.applyGain (0.0f);
    buffer.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 32), 0.0f);
}
