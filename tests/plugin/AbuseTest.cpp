// A host may automate every parameter with nonsense, change rate and block size
// at will and flood a block with MIDI. None of that may crash, hang or put a
// non-finite sample into the host's buffer, and with the limiter on no sample
// may exceed the ceiling times the master volume.

#include "AbuseTestUtils.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kavorex
{
namespace
{
const double kHostRates[] = { 8000.0,  11025.0, 16000.0, 22050.0,  32000.0,  44100.0,  48000.0,
                              64000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };

int randomBlockSize (juce::Random& random)
{
    switch (random.nextInt (6))
    {
        case 0: return 0;
        case 1: return 1 + random.nextInt (3);
        case 2: return 8192;
        default: return random.nextInt (8193);
    }
}

// The largest magnitude the output stage can produce with the limiter on: the
// limiter's ceiling times the master gain, both in the engine's Q24 integers.
float limitedOutputBound (const KavorexProcessor& processor)
{
    const int64_t ceiling = processor.engine().effects().limiter.ceilingGain();
    const int64_t bound =
        ((ceiling * processor.engine().effects().masterGainQ24()) >> 24) + 1; // +1: arithmetic shift of negatives
    return static_cast<float> (bound) / 16777216.0f;
}

// The same bound from the parameter values in decibels, independent of the
// engine's integer conversion; one per mille of slack for that conversion.
float limitedOutputBoundFromDecibels (const KavorexProcessor& processor)
{
    const float ceilingDb = clampParamValue (kLimCeiling, processor.engine().parameterValues()[kLimCeiling]);
    const float volumeDb = clampParamValue (kMasterVol, processor.engine().parameterValues()[kMasterVol]);
    return std::pow (10.0f, (ceilingDb + volumeDb) / 20.0f) * 1.001f;
}

class RandomAutomation : public ::testing::TestWithParam<uint32_t>
{};
} // namespace

TEST_P (RandomAutomation, AnyRateAnyBlockSizeStaysFiniteAndLimited)
{
    const uint32_t seed = GetParam();
    std::printf ("seed %u\n", seed);
    juce::Random random (static_cast<juce::int64> (seed));

    KavorexProcessor processor;
    int limitedBlocks = 0;
    for (int block = 0; block < 160; ++block)
    {
        if (block % 40 == 0)
        {
            // Called again mid-stream, as hosts do on a device change.
            const double rate = kHostRates[random.nextInt (juce::numElementsInArray (kHostRates))];
            const int maximum = random.nextInt (8193);
            processor.prepareToPlay (rate, maximum);
        }

        automateEverything (processor, random);
        if (random.nextBool())
            processor.getParameters()[kLimOn]->setValueNotifyingHost (1.0f);
        processor.setEngineMode (random.nextInt (5) - 1);
        processor.setPolyphony (random.nextInt (40) - 10);
        processor.setBendRange (random.nextInt (60) - 20);

        const int samples = randomBlockSize (random);
        juce::MidiBuffer midi;
        for (int i = random.nextInt (40); --i >= 0;)
            midi.addEvent (randomChannelMessage (random), random.nextInt (samples + 1));

        const auto buffer = renderBlock (processor, 1 + random.nextInt (2), samples, midi);

        int channel = 0;
        const int bad = firstNonFinite (buffer, channel);
        ASSERT_EQ (bad, -1) << "seed " << seed << " block " << block << " channel " << channel;

        if (samples > 0 && processor.engine().effects().limiter.isOn())
        {
            ++limitedBlocks;
            const float magnitude = buffer.getMagnitude (0, samples);
            ASSERT_LE (magnitude, limitedOutputBound (processor)) << "seed " << seed << " block " << block;
            ASSERT_LE (magnitude, limitedOutputBoundFromDecibels (processor)) << "seed " << seed << " block " << block;
        }
    }
    EXPECT_GT (limitedBlocks, 0);
}

INSTANTIATE_TEST_SUITE_P (Seeds, RandomAutomation, ::testing::Values (101u, 202u, 303u, 404u));

TEST (HostAbuse, TenThousandMidiEventsInOneBlock)
{
    const uint32_t seed = 777;
    std::printf ("seed %u\n", seed);
    juce::Random random (seed);

    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 10000; ++i)
        midi.addEvent (randomChannelMessage (random), i < 2000 ? 100 : random.nextInt (512));
    ASSERT_EQ (midi.getNumEvents(), 10000);

    const auto buffer = renderBlock (processor, 2, 512, midi);
    int channel = 0;
    EXPECT_EQ (firstNonFinite (buffer, channel), -1);
    const auto after = renderBlock (processor, 2, 512);
    EXPECT_EQ (firstNonFinite (after, channel), -1);
}

TEST (HostAbuse, AllNotesOnAllChannelsAtOnce)
{
    KavorexProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    processor.setPolyphony (16);

    juce::MidiBuffer midi;
    for (int channel = 1; channel <= 16; ++channel)
    {
        midi.addEvent (juce::MidiMessage::pitchWheel (channel, channel * 1000), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, channel * 8 - 1), 0);
        for (int note = 0; note < 128; ++note)
            midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 127), 0);
    }
    auto buffer = renderBlock (processor, 2, 256, midi);
    int channel = 0;
    ASSERT_EQ (firstNonFinite (buffer, channel), -1);
    EXPECT_GT (buffer.getMagnitude (0, 256), 0.0f);

    EXPECT_EQ (processor.monitor().triggerCount.load(), 16 * 128);

    for (int block = 0; block < 40; ++block)
    {
        buffer = renderBlock (processor, 2, 256);
        ASSERT_EQ (firstNonFinite (buffer, channel), -1) << block;
    }

    // Every channel's all-sound-off and all-notes-off, then silence.
    juce::MidiBuffer off;
    for (int ch = 1; ch <= 16; ++ch)
    {
        off.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
        off.addEvent (juce::MidiMessage::allSoundOff (ch), 0);
    }
    renderBlock (processor, 2, 256, off);
    for (const auto& voice : processor.engine().voices())
        EXPECT_FALSE (voice.active);
}
} // namespace kavorex
